// Pointer input (mouse or finger) queued for one engine's next frame by the window, the input script or the
// autoplay bot, and taken once per frame by the UI event system. Positions are pixels of the 540×960 surface
// (host::Surface) with y down: the window converts its own pixels once, as it queues them.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "host/core/math.h"

namespace host {

struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind;
    Vec2 position;  // surface pixels, origin top-left, y down
    int pointerId = 0;
};

class PointerEvents {
  public:
    void Push(PointerInput input) { pending_.push_back(input); }
    // A pointer's motions within one frame are one motion: when the pointer's latest queued event is a
    // motion, this one only moves its end, so the frame sees one drag by the summed delta.
    void PushMotion(int pointerId, Vec2 position) {
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
            if (it->pointerId != pointerId) continue;
            if (it->kind != PointerInput::Kind::Move) break;
            it->position = position;
            return;
        }
        pending_.push_back({PointerInput::Kind::Move, position, pointerId});
    }
    // Events queued since the last Take, oldest first; the queue is empty afterwards. The span lasts
    // until the next Take.
    std::span<const PointerInput> Take() {
        taken_.swap(pending_);
        pending_.clear();
        return taken_;
    }
    // Events queued since the last Take, oldest first, left in the queue.
    std::span<const PointerInput> Pending() const { return pending_; }
    // Drops the queued events from the `count`-th on (a recorder puts them again in its own form).
    void DropPendingFrom(std::size_t count) {
        if (count < pending_.size()) pending_.resize(count);
    }
    void Clear() {
        pending_.clear();
        taken_.clear();
    }

  private:
    std::vector<PointerInput> pending_;
    std::vector<PointerInput> taken_;
};

}  // namespace host
