// What a pointer handler is told about the pointer.
//
// UI convention: positions are screen pixels with the origin at the bottom-left and y up (raw input's
// y-down surface positions are flipped). Deltas are pixels since this pointer's previous event, x to
// the right and y up the screen.
#pragma once

#include "host/core/math.h"

namespace host {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    Vec2 pressPosition{0.0f};  // where the press began
};

}  // namespace host
