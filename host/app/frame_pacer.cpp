/*
 * Turns the target and the wanted frame rate into one period between frames, and keeps the beat
 * that frames are timed by. SetTargetFrameRate passes through SetWantedRate, where the period is
 * chosen; NextFrame adds that period to the last beat, and BeginFrame moves the beat on.
 */
#include "host/app/frame_pacer.h"

#include <algorithm>

#include "host/core/motion.h"

namespace host {
namespace {

FramePacer::Clock::duration PeriodOf(int framesPerSecond) {
    if (framesPerSecond <= 0) return FramePacer::Clock::duration::zero();
    return std::chrono::duration_cast<FramePacer::Clock::duration>(
        std::chrono::duration<double>(1.0 / static_cast<double>(framesPerSecond)));
}

}  // namespace

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond;
    targetPeriod_ = PeriodOf(framesPerSecond);
    SetWantedRate(wantedRate_);
}

void FramePacer::SetWantedRate(int framesPerSecond) {
    wantedRate_ = framesPerSecond;
    if (framesPerSecond <= 0) {
        // The slower one wins: a target of 5 frames a second has a 200 ms period, longer than
        // RestPeriod's 100 ms.
        period_ = std::max(RestPeriod, targetPeriod_);
    } else if (framesPerSecond == Motion::EveryFrame ||
               (targetFrameRate_ > 0 && framesPerSecond >= targetFrameRate_)) {
        period_ = targetPeriod_;
    } else {
        period_ = std::max(PeriodOf(framesPerSecond), targetPeriod_);
    }
}

FramePacer::Clock::time_point FramePacer::NextFrame(bool input) const {
    if (!started_) return Clock::time_point::min();
    return previous_ + (input ? std::min(period_, targetPeriod_) : period_);
}

float FramePacer::BeginFrame(Clock::time_point now) {
    if (!started_) {
        started_ = true;
        previous_ = now;
        return targetPeriod_ > Clock::duration::zero() ? std::chrono::duration<float>(targetPeriod_).count()
                                                       : 1.0f / 60.0f;
    }
    // With a 16 ms period, a frame 3 ms late returns 19 ms but puts the beat on the deadline, so
    // the next is due 13 ms from now.
    const Clock::time_point deadline = previous_ + period_;
    const float delta = std::chrono::duration<float>(now - previous_).count();
    // On time or a little late: the schedule keeps its beat. Early (brought forward by input) or far
    // behind: it starts again from now rather than queueing a burst of short frames.
    previous_ =
        (period_ > Clock::duration::zero() && now >= deadline && now - deadline < period_) ? deadline : now;
    return delta;
}

}  // namespace host
