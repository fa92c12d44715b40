// The pacer's schedule, on a clock the test moves: the gap to the next frame follows the rate what moves
// asks for, input brings it forward, late frames keep the beat, and a reset forgets the time away.
#include "host/app/frame_pacer.h"

#include <gtest/gtest.h>

#include "host/core/motion.h"

namespace {

using host::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::milliseconds;

// Takes fractions of a millisecond and drops what is finer than the clock's tick. The gaps in the
// table are whole milliseconds, so they can be compared exactly.
Clock::duration Ms(double ms) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

TEST(FramePacerTest, TheNextFrameIsAsFarAsTheMotionOfTheLastOneAllows) {
    struct Case {
        const char* what;
        int wanted;
        bool input;
        double gapMs;
    };
    // The target of 100 frames a second makes the shortest gap 10 ms. A wanted rate of 20 gives
    // 1000 / 20 = 50 ms, and 500 is held to the target. Input cuts a longer gap to 10 ms, still
    // counted from the last frame.
    const Case cases[] = {
        {"something moves at full speed", host::Motion::EveryFrame, false, 10.0},
        {"faster than the target is the target", 500, false, 10.0},
        {"a slow hint", 20, false, 50.0},
        {"a slow hint, and a press", 20, true, 10.0},
        {"nothing moves", 0, false, 100.0},
        {"nothing moves, and a press", 0, true, 10.0},
    };
    for (const Case& c : cases) {
        FramePacer pacer(100);
        const Clock::time_point start{};
        EXPECT_TRUE(pacer.Due(start, false)) << "the first frame comes at once";
        EXPECT_NEAR(pacer.BeginFrame(start), 0.01f, 1e-6f) << "and is one target frame long";
        // The rate is set after the frame has begun, because it is the motion of that frame that
        // decides how long the next one may wait.
        pacer.SetWantedRate(c.wanted);
        EXPECT_EQ(pacer.NextFrame(c.input) - start, Ms(c.gapMs)) << c.what;
        // A frame may come a little early: for a gap of 50 ms it is not yet due at 45 and is due
        // at 47, so the slack is at least 3 ms and less than 5.
        EXPECT_FALSE(pacer.Due(start + Ms(c.gapMs) - milliseconds(5), c.input)) << c.what;
        EXPECT_TRUE(pacer.Due(start + Ms(c.gapMs) - milliseconds(3), c.input))
            << c.what << ": within the slack";
        // A press shortens the gap but does not count as full rate, hence the second condition.
        EXPECT_EQ(pacer.FullRate(), c.gapMs == 10.0 && !c.input) << c.what;
    }
}

TEST(FramePacerTest, LateFramesKeepTheBeatAndAResetForgetsTheTimeAway) {
    FramePacer pacer(100);
    const Clock::time_point start{};
    pacer.BeginFrame(start);
    EXPECT_NEAR(pacer.BeginFrame(start + milliseconds(13)), 0.013f, 1e-6f) << "the real time between frames";
    // The second frame was due at 10 and came at 13. The next one is counted from the due time, 10
    // + 10, and not from 13.
    EXPECT_EQ(pacer.NextFrame(false), start + milliseconds(20)) << "a little late: the beat holds";
    pacer.BeginFrame(start + milliseconds(200));
    EXPECT_EQ(pacer.NextFrame(false), start + milliseconds(210)) << "far behind: no burst to catch up";
    pacer.SetWantedRate(0);
    // This frame comes before the rest period counted from 200 is over, so the schedule starts
    // again from it: 230 + 100.
    pacer.BeginFrame(start + milliseconds(230));
    EXPECT_EQ(pacer.NextFrame(false), start + milliseconds(330)) << "brought forward by input: from then on";
    pacer.Reset();
    EXPECT_TRUE(pacer.Due(start + milliseconds(231), false));
    // Without the reset this frame would last 5000 - 230 = 4770 ms and the game would jump ahead
    // by that much.
    EXPECT_NEAR(pacer.BeginFrame(start + milliseconds(5000)), 0.01f, 1e-6f) << "one frame long after a reset";
}

TEST(FramePacerTest, WithoutATargetRateOnlyStillnessWaits) {
    FramePacer pacer(0);
    const Clock::time_point start{};
    pacer.BeginFrame(start);
    pacer.SetWantedRate(host::Motion::EveryFrame);
    // With no target there is no shortest gap, so a frame is due at the very instant of the last
    // one.
    EXPECT_TRUE(pacer.Due(start, false));
    EXPECT_TRUE(pacer.FullRate());
    pacer.SetWantedRate(0);
    EXPECT_EQ(pacer.NextFrame(false), start + FramePacer::RestPeriod);
    EXPECT_TRUE(pacer.Due(start, true)) << "input at once";
}

}  // namespace
