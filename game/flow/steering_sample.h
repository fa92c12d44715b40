// This frame's steering, as the touch surface measured it: the touch surface writes it during the frame's
// input, before any update, and the hole reads it through InputManager, so the order of the scene's
// objects does not matter. One per engine.
#pragma once

#include <cstdint>

namespace Quarro {

struct SteeringSample {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    std::uint64_t frame = 0;  // the frame the values belong to; other frames read 0

    void Set(std::uint64_t thisFrame, float h, float v) {
        frame = thisFrame;
        horizontal = h;
        vertical = v;
    }
    float Horizontal(std::uint64_t thisFrame) const { return frame == thisFrame ? horizontal : 0.0f; }
    float Vertical(std::uint64_t thisFrame) const { return frame == thisFrame ? vertical : 0.0f; }
};

}  // namespace Quarro
