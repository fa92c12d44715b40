// The drawable surface's size in pixels (the window, or the headless default 540×960).
#pragma once

namespace host {

class Screen {
  public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    static int Width() { return width_; }
    static int Height() { return height_; }
    static float Aspect() {
        return height_ > 0 ? static_cast<float>(width_) / static_cast<float>(height_) : 1.0f;
    }
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }

  private:
    static inline int width_ = DefaultWidth;
    static inline int height_ = DefaultHeight;
};

}  // namespace host
