#include "host/tween/internal/timing.h"

#include <algorithm>
#include <cmath>

namespace host::tween_detail {

double Position(const Timing& timing, CyclePoint point) {
    // Linear progress stays in double so that long sequences keep their callbacks on exact times.
    if (timing.ease == Ease::Linear) {
        const double time = std::clamp(point.time, 0.0, timing.duration);
        return PlaysBackward(timing, point.cycle) ? timing.duration - time : time;
    }
    return std::clamp(static_cast<double>(Progress(timing, point)) * timing.duration, 0.0, timing.duration);
}

}  // namespace host::tween_detail
