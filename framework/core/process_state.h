// The one reset of the process-wide state that outlives an engine: the tween library's tweens
// and sequences, held keys, queued pointer events, immediate labels and layer names. A game
// session calls it before it builds its scene and test fixtures call it around every case, so both
// start from the same state. What belongs to one engine (its registries, its set-up record, time)
// lives in the engine and starts fresh with it; the log and the screen size are left alone, since
// they describe the run rather than steer it.
#pragma once

namespace Tessel::Core {

void ResetProcessState();

}  // namespace Tessel::Core
