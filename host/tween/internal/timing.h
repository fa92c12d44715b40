// Where a tween or sequence stands on its timeline: loops, direction and eased progress.
#pragma once

#include <cstdint>

#include "host/tween/ease.h"
#include "host/tween/tween_types.h"

namespace host::tween_detail {

// Elapsed time of something that has not yet entered its timeline (or was rewound for a new loop).
inline constexpr double kNotEntered = -1.0;

// Float durations summed in double land a hair off their nominal times; this much counts as reached.
inline constexpr double kReachTolerance = 1e-6;

struct Timing {
    double duration = 0.0;  // one loop
    int loops = 1;          // kEndlessLoops for no end
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    double elapsed = kNotEntered;  // over all loops, not eased

    bool Endless() const { return loops < 0; }
    bool Entered() const { return elapsed >= 0.0; }
    // Length of all loops; only meaningful when not endless.
    double Total() const { return duration * loops; }
    bool Finished() const { return !Endless() && elapsed >= Total() - kReachTolerance; }
};

struct CyclePoint {
    std::int64_t cycle = 0;
    double time = 0.0;  // within the loop, 0 to duration
};

// The loop and the time within it at `elapsed`. A time exactly on a loop boundary belongs to the loop that
// ends; a time within the tolerance of the end is the end.
CyclePoint Locate(const Timing& timing, double elapsed);

bool PlaysBackward(const Timing& timing, std::int64_t cycle);

// Eased progress through the loop: 0 at its start, 1 at its end, reversed on backward loops.
float Progress(const Timing& timing, CyclePoint point);

// Progress as a time on a sequence's own timeline, kept within [0, duration].
double Position(const Timing& timing, CyclePoint point);

}  // namespace host::tween_detail
