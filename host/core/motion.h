// What moves on screen says so during a frame, so that the frame loop knows how soon the next frame is
// wanted: every frame the target rate gives (a rolling ball, a screen sliding in), a few a second (a
// slow endless hint), or none at all, when the picture rests and the loop may wait for input.
#pragma once

#include <algorithm>
#include <climits>

#include "host/core/frame_context.h"

namespace host {

class Motion {
  public:
    // Every frame the target frame rate allows.
    static constexpr int EveryFrame = INT_MAX;

    // Something moved this frame and moves on: the next frame is wanted at the target rate.
    static void Request() { Request(EveryFrame); }
    // Something moves slowly enough that this many frames a second show it.
    static void Request(int framesPerSecond) {
        int& wanted = FrameContext::Current().motion.framesPerSecond;
        wanted = std::max(wanted, framesPerSecond);
    }
    // What this frame asked for so far: 0 when nothing moves.
    static int Requested() { return FrameContext::Current().motion.framesPerSecond; }
};

}  // namespace host
