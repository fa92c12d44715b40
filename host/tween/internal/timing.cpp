#include "host/tween/internal/timing.h"

#include <algorithm>
#include <cmath>

namespace host::tween_detail {

CyclePoint Locate(const Timing& timing, double elapsed) {
    const std::int64_t lastCycle = timing.Endless() ? 0 : timing.loops - 1;
    if (timing.duration <= 0.0) return {lastCycle, 0.0};
    if (elapsed <= 0.0) return {0, 0.0};
    if (!timing.Endless() && elapsed >= timing.Total() - kReachTolerance) return {lastCycle, timing.duration};
    auto cycle = static_cast<std::int64_t>(std::floor(elapsed / timing.duration));
    double time = elapsed - static_cast<double>(cycle) * timing.duration;
    if (cycle > 0 && time <= 0.0) return {cycle - 1, timing.duration};
    return {cycle, std::clamp(time, 0.0, timing.duration)};
}

bool PlaysBackward(const Timing& timing, std::int64_t cycle) {
    return timing.loopType == LoopType::Yoyo && cycle % 2 == 1;
}

float Progress(const Timing& timing, CyclePoint point) {
    double fraction = timing.duration > 0.0 ? point.time / timing.duration : 1.0;
    if (PlaysBackward(timing, point.cycle)) fraction = 1.0 - fraction;
    return EvaluateEase(timing.ease, static_cast<float>(fraction));
}

double Position(const Timing& timing, CyclePoint point) {
    // Linear progress stays in double so that long sequences keep their callbacks on exact times.
    if (timing.ease == Ease::Linear) {
        const double time = std::clamp(point.time, 0.0, timing.duration);
        return PlaysBackward(timing, point.cycle) ? timing.duration - time : time;
    }
    return std::clamp(static_cast<double>(Progress(timing, point)) * timing.duration, 0.0, timing.duration);
}

}  // namespace host::tween_detail
