// The autoplay bot's one finger on the touch surface: presses, releases and drags, as a person could.
//
// A drag moves at most MaxDragPixels per frame and stays on the surface. The touch surface ignores a
// drag whose delta on an axis equals the previous one on that axis (a resting finger), so the finger
// never repeats a delta: it moves one pixel less instead.
#pragma once

#include <vector>

#include "host/core/math.h"
#include "host/input/pointer.h"

namespace Quarro {

class BotFinger {
  public:
    static constexpr float MaxDragPixels = 40.0f;  // what a finger covers in a frame at 60 frames per second
    static constexpr float EdgeMargin = 24.0f;     // pixels kept from the surface's border

    // `home`: where the finger touches down, in surface pixels (origin top-left, y down).
    explicit BotFinger(host::Vec2 home) : home_(home), position_(home) {}

    bool IsDown() const { return down_; }
    host::Vec2 Position() const { return position_; }
    // A drag was cut short at the border: lift and touch down again at home to go on.
    bool NeedsRegrip() const { return needsRegrip_; }

    void Press(std::vector<host::PointerInput>& out);
    void Release(std::vector<host::PointerInput>& out);
    // Drags by `wanted` pixels (x right, y up the screen), within the limits above. Returns the delta
    // sent, in whole pixels; zero when nothing was sent.
    host::Vec2 Drag(host::Vec2 wanted, std::vector<host::PointerInput>& out);

  private:
    host::Vec2 home_;
    host::Vec2 position_;
    host::Vec2 lastDelta_{0.0f};  // the touch surface's current value, in pixels
    bool down_ = false;
    bool needsRegrip_ = false;
};

}  // namespace Quarro
