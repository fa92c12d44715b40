// The 540×960 surface that input scripts, the autoplay bot and the touch surface's steering measure in,
// laid over the window's pixels whatever their number: each axis is stretched on its own, so the same
// share of the window is the same stretch of surface at any size or pixel density.
#pragma once

#include "host/core/math.h"
#include "host/core/screen.h"

namespace host::Surface {

inline constexpr float Width = static_cast<float>(Screen::DefaultWidth);
inline constexpr float Height = static_cast<float>(Screen::DefaultHeight);

// Surface pixels to window pixels (origin top-left, y down).
inline Vec2 ToScreen(Vec2 surface) {
    return {surface.x * static_cast<float>(Screen::Width()) / Width,
            surface.y * static_cast<float>(Screen::Height()) / Height};
}

// A movement in window pixels to the same movement in surface pixels (either y convention).
inline Vec2 DeltaFromScreen(Vec2 screenDelta) {
    return {screenDelta.x * Width / static_cast<float>(Screen::Width()),
            screenDelta.y * Height / static_cast<float>(Screen::Height())};
}

}  // namespace host::Surface
