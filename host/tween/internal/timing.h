// Where a tween or sequence stands on its timeline: loops, direction and eased progress.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "host/tween/ease.h"
#include "host/tween/tween_types.h"

namespace host::tween_detail {

// Elapsed time of something that has not yet entered its timeline (or was rewound for a new loop).
inline constexpr double kNotEntered = -1.0;

// Float durations summed in double land a hair off their nominal times; this much counts as reached.
inline constexpr double kReachTolerance = 1e-6;

// Of a loop's length: how far from its edges a time must be for LocateHinted to trust its hint.
inline constexpr double kHintMargin = 1.0 / (1 << 20);

struct Timing {
    double duration = 0.0;         // one loop
    double elapsed = kNotEntered;  // over all loops, not eased
    int loops = 1;                 // kEndlessLoops for no end
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    // A guess at the loop `elapsed` is in, checked before it is used (LocateHinted): it spares a frame the
    // division that finds the loop. It fits in the struct's padding.
    std::uint16_t cycleHint = 0;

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
// ends; a time within the tolerance of the end is the end. Inline: it runs for every tween every frame.
inline CyclePoint LocateInside(const Timing& timing, double elapsed);

inline CyclePoint Locate(const Timing& timing, double elapsed) {
    const std::int64_t lastCycle = timing.Endless() ? 0 : timing.loops - 1;
    if (timing.duration <= 0.0) return {lastCycle, 0.0};
    if (elapsed <= 0.0) return {0, 0.0};
    if (!timing.Endless() && elapsed >= timing.Total() - kReachTolerance) return {lastCycle, timing.duration};
    return LocateInside(timing, elapsed);
}

// Locate for a timeline of some length and a time from its start to short of its end: the case of a
// tween under way, spared the checks for the others.
inline CyclePoint LocateInside(const Timing& timing, double elapsed) {
    // Both are positive or the time is 0: truncation is the floor.
    auto cycle = static_cast<std::int64_t>(elapsed / timing.duration);
    double time = elapsed - static_cast<double>(cycle) * timing.duration;
    if (cycle > 0 && time <= 0.0) return {cycle - 1, timing.duration};
    return {cycle, std::clamp(time, 0.0, timing.duration)};
}

// LocateInside for a timeline whose time moves on in small steps: the loop found last time is taken when
// the time is clearly inside it, which gives the same point without the division.
inline CyclePoint LocateHinted(Timing& timing, double elapsed) {
    const std::int64_t hint = timing.cycleHint;
    // As LocateInside computes it for that loop.
    const double time = elapsed - static_cast<double>(hint) * timing.duration;
    // Far wider than the rounding of the quotient, of the loop's start and of `time` for loops up to the
    // hint's range, so that this far inside the loop the division would find it too.
    const double margin = timing.duration * kHintMargin;
    if (time > margin && time < timing.duration - margin) return {hint, time};
    const CyclePoint point = LocateInside(timing, elapsed);
    if (point.cycle <= std::numeric_limits<std::uint16_t>::max())
        timing.cycleHint = static_cast<std::uint16_t>(point.cycle);
    return point;
}

inline bool PlaysBackward(const Timing& timing, std::int64_t cycle) {
    return timing.loopType == LoopType::Yoyo && (cycle & 1) != 0;  // cycles count from 0
}

// Eased progress through the loop: 0 at its start, 1 at its end, reversed on backward loops.
inline float Progress(const Timing& timing, CyclePoint point) {
    double fraction = timing.duration > 0.0 ? point.time / timing.duration : 1.0;
    if (PlaysBackward(timing, point.cycle)) fraction = 1.0 - fraction;
    return EvaluateEase(timing.ease, static_cast<float>(fraction));
}

// Progress for a loop of some length: Progress spared its check for none.
inline float ProgressInside(const Timing& timing, CyclePoint point) {
    double fraction = point.time / timing.duration;
    if (PlaysBackward(timing, point.cycle)) fraction = 1.0 - fraction;
    return EvaluateEase(timing.ease, static_cast<float>(fraction));
}

// Progress as a time on a sequence's own timeline, kept within [0, duration].
double Position(const Timing& timing, CyclePoint point);

}  // namespace host::tween_detail
