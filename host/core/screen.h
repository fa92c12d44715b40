// The current engine's drawable surface size in pixels (the window's, or the headless default 540×960).
#pragma once

#include "host/core/frame_context.h"

namespace host {

class Screen {
  public:
    static constexpr int DefaultWidth = ScreenSize::DefaultWidth;
    static constexpr int DefaultHeight = ScreenSize::DefaultHeight;

    static int Width() { return FrameContext::Current().screen.width; }
    static int Height() { return FrameContext::Current().screen.height; }
    static float Aspect() {
        const ScreenSize& s = FrameContext::Current().screen;
        return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
    }
    static void SetSize(int width, int height) { FrameContext::Current().screen.Set(width, height); }
};

}  // namespace host
