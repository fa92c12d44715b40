// The browser paces the frames itself (one animation frame callback per display refresh): the pacer
// only measures, it never sleeps, which would hold up the page.
#include "host/app/window_frame_pacer.h"

namespace host {

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond;
    period_ = framesPerSecond > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                        1.0 / static_cast<double>(framesPerSecond)))
                                  : Clock::duration::zero();
}

float FramePacer::WaitForNextFrame() {
    const Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = true;
        previous_ = now;
        return period_ > Clock::duration::zero() ? std::chrono::duration<float>(period_).count()
                                                 : 1.0f / 60.0f;
    }
    const float delta = std::chrono::duration<float>(now - previous_).count();
    previous_ = now;
    return delta;
}

void FramePacer::Reset() {
    started_ = false;
}

}  // namespace host
