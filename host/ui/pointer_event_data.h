// What a pointer handler is told about the pointer.
//
// UI convention: positions are screen pixels with the origin at the bottom-left and y up (the raw input's
// y-down surface positions are laid over the screen and flipped). Deltas are the movement since this
// pointer's previous event in pixels of the 540×960 surface, x to the right and y up the screen, so that
// the same share of the window is the same delta at any window size.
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
