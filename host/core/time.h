// Frame time as the engine advances it: scaled and unscaled deltas, time scale, fixed step.
#pragma once

#include <cstdint>

namespace host {

class Time {
  public:
    static float DeltaTime() { return delta_; }  // unscaled × time scale (the fixed step inside fixed steps)
    static float UnscaledDeltaTime() { return unscaledDelta_; }
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    static float FixedDeltaTime() { return fixedDelta_; }
    static void SetFixedDeltaTime(float step) { fixedDelta_ = step > 0.0f ? step : fixedDelta_; }
    static float Elapsed() { return time_; }  // scaled seconds since the engine started
    static float UnscaledElapsed() { return unscaledTime_; }
    static std::uint64_t FrameCount() { return frame_; }
    static bool InFixedStep() { return inFixedStep_; }
    static int TargetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  private:
    friend class Engine;
    static void Reset() {
        delta_ = unscaledDelta_ = time_ = unscaledTime_ = 0.0f;
        timeScale_ = 1.0f;
        fixedDelta_ = 0.02f;
        frame_ = 0;
        inFixedStep_ = false;
        targetFrameRate_ = 60;
    }

    static inline float delta_ = 0.0f;
    static inline float unscaledDelta_ = 0.0f;
    static inline float timeScale_ = 1.0f;
    static inline float fixedDelta_ = 0.02f;
    static inline float time_ = 0.0f;
    static inline float unscaledTime_ = 0.0f;
    static inline std::uint64_t frame_ = 0;
    static inline bool inFixedStep_ = false;
    static inline int targetFrameRate_ = 60;
};

}  // namespace host
