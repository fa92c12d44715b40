// Raw pointer input (mouse or finger) queued by the window or the input script, consumed once per
// frame by the UI event system. Positions are window pixels with y down.
#pragma once

#include <span>
#include <vector>

#include "host/core/math.h"

namespace host {

struct PointerInput {
    enum class Kind { Down, Move, Up };
    Kind kind;
    Vec2 position;  // pixels, origin top-left, y down
    int pointerId = 0;
};

class PointerQueue {
  public:
    static void Push(PointerInput input) { Pending().push_back(input); }
    // A pointer's motions within one frame are one motion: when the pointer's latest queued event is
    // a motion, this one only moves its end, so the frame sees one drag by the summed delta.
    static void PushMotion(int pointerId, Vec2 position) {
        std::vector<PointerInput>& pending = Pending();
        for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
            if (it->pointerId != pointerId) continue;
            if (it->kind != PointerInput::Kind::Move) break;
            it->position = position;
            return;
        }
        pending.push_back({PointerInput::Kind::Move, position, pointerId});
    }
    // Events queued since the last Take, oldest first; the queue is empty afterwards.
    static std::span<const PointerInput> Take() {
        Taken().swap(Pending());
        Pending().clear();
        return Taken();
    }
    static void Clear() {
        Pending().clear();
        Taken().clear();
    }

  private:
    static std::vector<PointerInput>& Pending() {
        static std::vector<PointerInput> v;
        return v;
    }
    static std::vector<PointerInput>& Taken() {
        static std::vector<PointerInput> v;
        return v;
    }
};

}  // namespace host
