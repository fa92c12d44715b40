// When the frame loop's next frame is due, and the real time between frames. Frames come at the target
// frame rate while something moves at full speed, at the rate a slow animation asks for, and every
// RestPeriod while nothing moves; input brings the next one forward. The waiting is the loop's: the
// desktop waits for the window's events until then, a browser calls again on its next display frame.
#pragma once

#include <chrono>

#include "host/core/motion.h"

namespace host {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    // Between frames while nothing moves. Short enough that the game's clocks keep up with real time
    // (a frame is at most Engine::MaxDeltaTime long); the frames themselves cost next to nothing when
    // they change no picture.
    static constexpr Clock::duration RestPeriod = std::chrono::milliseconds(100);
    // A call this close before a frame's time runs it: a browser calls on the display's beat, which
    // drifts against ours.
    static constexpr Clock::duration Slack = std::chrono::milliseconds(4);

    explicit FramePacer(int targetFrameRate = 60) { SetTargetFrameRate(targetFrameRate); }

    // 0 or less: no cap.
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return targetFrameRate_; }
    // The frame rate the last frame's motion asked for (see Motion): frames come at the lower of it
    // and the target rate, or every RestPeriod when it is 0.
    void SetWantedRate(int framesPerSecond);
    // Whether the next frames are wanted at the full target rate.
    bool FullRate() const { return period_ == targetPeriod_; }

    // When the next frame is due: one period after the last one began (at once for the first). With
    // `input` waiting, no later than one target period after the last.
    Clock::time_point NextFrame(bool input) const;
    bool Due(Clock::time_point now, bool input) const { return !started_ || now + Slack >= NextFrame(input); }

    // Begins a frame at `now`: returns the seconds since the last one began (one target period for the
    // first). A frame that ran late is not made up for by shorter ones after it.
    float BeginFrame(Clock::time_point now);

    // Forgets the last frame (after a suspension): the next frame is one target period long instead of
    // the time spent away.
    void Reset() { started_ = false; }

  private:
    int targetFrameRate_ = 60;
    Clock::duration targetPeriod_{};
    Clock::duration period_{};
    int wantedRate_ = Motion::EveryFrame;  // a run starts with its screens coming in
    Clock::time_point previous_{};
    bool started_ = false;
};

}  // namespace host
