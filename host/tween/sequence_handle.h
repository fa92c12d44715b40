// A handle to a sequence: steps played one after another, each starting when the previous one ends.
#pragma once

#include "host/tween/playable_handle.h"
#include "host/tween/tween_handle.h"

namespace host {

class Tweens;

// Steps are appended before the sequence starts playing (its first update); after that it is fixed.
// A tween or sequence appended belongs to this sequence from then on.
class SequenceHandle : public PlayableHandle<SequenceHandle> {
  public:
    static constexpr PlayableKind kKind = PlayableKind::Sequence;

    // A null handle: alive never, every operation ignored.
    SequenceHandle() = default;

    SequenceHandle Append(TweenHandle tween) const;
    // A nested sequence plays all its loops in its slot; endless loops are not allowed there.
    SequenceHandle Append(SequenceHandle sequence) const;
    // Holds the next step back by `seconds`.
    SequenceHandle AppendInterval(float seconds) const;
    // Runs when the sequence reaches this point, also when completing jumps over it.
    SequenceHandle AppendCallback(TweenCallback callback) const;

  private:
    SequenceHandle(std::uint32_t index, std::uint32_t generation) : PlayableHandle(index, generation) {}
    friend class Tweens;
    friend class PlayableHandle<SequenceHandle>;
};

}  // namespace host
