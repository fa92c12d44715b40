/*
 * Spaces frames by sleeping until one period after the previous frame's mark and returns the
 * seconds elapsed since that mark.
 */
#include "host/app/window_frame_pacer.h"

#include <thread>

namespace host {

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond;
    // Zero or a negative rate turns pacing off.
    period_ = framesPerSecond > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                        1.0 / static_cast<double>(framesPerSecond)))
                                  : Clock::duration::zero();
}

float FramePacer::WaitForNextFrame() {
    // The first call, or the first after Reset, has nothing to measure from, so it returns a
    // nominal step without sleeping.
    if (!started_) {
        started_ = true;
        previous_ = Clock::now();
        return period_ > Clock::duration::zero() ? std::chrono::duration<float>(period_).count()
                                                 : 1.0f / 60.0f;
    }
    const Clock::time_point deadline = previous_ + period_;
    if (period_ > Clock::duration::zero() && Clock::now() < deadline) std::this_thread::sleep_until(deadline);
    // At 50 frames per second, waking 3 ms late keeps the deadline as the mark, leaving 17 ms to
    // the next; 25 ms late moves the mark to now.
    const Clock::time_point now = Clock::now();
    const float delta = std::chrono::duration<float>(now - previous_).count();
    // Late frames restart the schedule from now rather than queueing a burst of short ones.
    previous_ = (period_ > Clock::duration::zero() && now - deadline < period_) ? deadline : now;
    return delta;
}

void FramePacer::Reset() {
    started_ = false;
}

}  // namespace host
