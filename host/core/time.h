// Frame time as the current engine advances it: scaled and unscaled deltas, time scale, fixed step.
#pragma once

#include <cstdint>

#include "host/core/frame_context.h"

namespace host {

class Time {
  public:
    static float DeltaTime() {
        return Now().delta;
    }  // unscaled × time scale (the fixed step inside fixed steps)
    static float UnscaledDeltaTime() { return Now().unscaledDelta; }
    static float TimeScale() { return Now().timeScale; }
    static void SetTimeScale(float scale) { Now().timeScale = scale < 0.0f ? 0.0f : scale; }
    static float FixedDeltaTime() { return Now().fixedDelta; }
    static void SetFixedDeltaTime(float step) { Now().fixedDelta = step > 0.0f ? step : Now().fixedDelta; }
    static float Elapsed() { return Now().elapsed; }  // scaled seconds since the engine started
    static float UnscaledElapsed() { return Now().unscaledElapsed; }
    static std::uint64_t FrameCount() { return Now().frame; }
    static bool InFixedStep() { return Now().inFixedStep; }
    static int TargetFrameRate() { return Now().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { Now().targetFrameRate = fps; }

  private:
    static FrameTime& Now() { return FrameContext::Current().time; }
};

}  // namespace host
