// The 540×960 surface that all pointer input is measured in, laid over the drawable's pixels whatever
// their number: each axis is stretched on its own, so the same share of the window is the same stretch of
// surface at any size or pixel density. The window converts its own coordinates to it as it queues them;
// input scripts and the autoplay bot speak it directly.
#pragma once

#include "host/core/frame_context.h"
#include "host/core/math.h"

namespace host::Surface {

inline constexpr float Width = static_cast<float>(ScreenSize::DefaultWidth);
inline constexpr float Height = static_cast<float>(ScreenSize::DefaultHeight);

// Surface pixels to the drawable's pixels (both with the origin top-left, y down).
inline Vec2 ToScreen(Vec2 surface, const ScreenSize& screen) {
    return {surface.x * static_cast<float>(screen.width) / Width,
            surface.y * static_cast<float>(screen.height) / Height};
}

// A movement in the drawable's pixels to the same movement in surface pixels (either y convention).
inline Vec2 DeltaFromScreen(Vec2 screenDelta, const ScreenSize& screen) {
    return {screenDelta.x * Width / static_cast<float>(screen.width),
            screenDelta.y * Height / static_cast<float>(screen.height)};
}

}  // namespace host::Surface
