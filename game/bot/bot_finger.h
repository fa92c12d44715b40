// The autoplay bot's one finger on the touch surface: presses, releases and drags, as a person could.
//
// It works on the 540×960 surface (host::Surface) whatever the window's size: a drag moves at most
// MaxDragPixels surface pixels per frame and stays on the surface.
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
    bool down_ = false;
    bool needsRegrip_ = false;
};

}  // namespace Quarro
