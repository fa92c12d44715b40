/*
 * Works out world units per pixel from observed drags. Probe proposes a drag on the axes still
 * unknown, and Observe divides the hole's move by the pixels sent; the first usable drag settles
 * an axis, and later ones leave it alone.
 */
#include "game/bot/steering_calibration.h"

#include <cmath>

namespace Quarro {

host::Vec2 SteeringCalibration::Probe(host::Vec2 local, host::Vec2 boundsMin, host::Vec2 boundsMax) const {
    host::Vec2 probe(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (known_[axis]) continue;
        const float middle = 0.5f * (boundsMin[axis] + boundsMax[axis]);
        probe[axis] = local[axis] > middle ? -ProbePixels : ProbePixels;
    }
    return probe;
}

void SteeringCalibration::Observe(host::Vec2 pixels, host::Vec2 before, host::Vec2 after,
                                  host::Vec2 boundsMin, host::Vec2 boundsMax) {
    constexpr float onBorder = 1e-4f;
    for (int axis = 0; axis < 2; ++axis) {
        if (known_[axis] || std::abs(pixels[axis]) < MinimumPixels) continue;
        // At the border the hole may have stopped early, which would make the ratio too small.
        if (std::abs(after[axis] - boundsMin[axis]) < onBorder ||
            std::abs(after[axis] - boundsMax[axis]) < onBorder)
            continue;
        const float moved = after[axis] - before[axis];
        if (moved == 0.0f) continue;  // the drag did not reach the hole this frame
        // A move of 0.12 units for 12 pixels gives 0.01; a move against the drag gives a negative
        // ratio.
        unitsPerPixel_[axis] = moved / pixels[axis];
        known_[axis] = true;
    }
}

}  // namespace Quarro
