// The two kinds of things the tween library plays.
#pragma once

namespace host {

enum class PlayableKind { Tween, Sequence };

}  // namespace host
