// A handle to one tween of a value through a getter and a setter.
#pragma once

#include "host/tween/playable_handle.h"

namespace host {

class Tweens;
class SequenceHandle;

class TweenHandle : public PlayableHandle<TweenHandle> {
  public:
    static constexpr PlayableKind kKind = PlayableKind::Tween;

    // A null handle: alive never, every operation ignored.
    TweenHandle() = default;

  private:
    TweenHandle(std::uint32_t index, std::uint32_t generation) : PlayableHandle(index, generation) {}
    friend class Tweens;
    friend class SequenceHandle;
    friend class PlayableHandle<TweenHandle>;
};

}  // namespace host
