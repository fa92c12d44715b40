// Raw pointer input (mouse or finger) queued by the window or the input script, consumed once per
// frame by the UI event system. Positions are surface pixels with y down.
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
