// Caps the frame loop at the target frame rate when vsync is off, refused or faster than the target,
// and measures the real time between frames.
#pragma once

#include <chrono>

namespace host {

class FramePacer {
  public:
    explicit FramePacer(int targetFrameRate = 60) { SetTargetFrameRate(targetFrameRate); }

    // 0 or less: no cap.
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return targetFrameRate_; }

    // Sleeps until one frame period has passed since the previous frame began, then returns the
    // seconds since then. A frame that ran late is not made up for by shorter ones after it.
    float WaitForNextFrame();

    // Forgets the previous frame (after a suspension): the next wait returns one frame period
    // instead of the time spent away.
    void Reset();

  private:
    using Clock = std::chrono::steady_clock;
    int targetFrameRate_ = 60;
    Clock::duration period_{};
    Clock::time_point previous_{};
    bool started_ = false;
};

}  // namespace host
