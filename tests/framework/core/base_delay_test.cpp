// DelayAction: the frame in which the action runs, time independence, and the stop with the object.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "base_fixture.h"
#include "host/core/time.h"

namespace coretest {
namespace {

// A frame length that adds up without rounding, so that "exactly zero remaining" really occurs.
constexpr float kFrame = 1.0f / 16.0f;

// Starts a delayed action from its per-frame step in a chosen frame, as game components do.
class DelayStarter : public Tessel::Core::Base {
  public:
    std::uint64_t startFrame = 1;
    float delay = 0.0f;
    bool timeIndependent = false;
    std::optional<std::uint64_t> ranIn;
    host::RoutineHandle handle;

  protected:
    void Update() override {
        if (host::Time::FrameCount() != startFrame) return;
        handle = DelayAction(
            delay, [this] { ranIn = host::Time::FrameCount(); }, timeIndependent);
    }
};

class DelayTest : public BaseTest {
  protected:
    DelayStarter& Starter(float delay, bool timeIndependent = false) {
        auto& s = engine.CreateObject("starter").AddComponent<DelayStarter>();
        s.startFrame = 2;
        s.delay = delay;
        s.timeIndependent = timeIndependent;
        return s;
    }
    void Run(int frames) { Frames(frames, kFrame); }
};

TEST_F(DelayTest, TheActionRunsOnlyAfterTheRemainingTimeHasGoneBelowZero) {
    struct Case {
        float delayInFrames;
        std::uint64_t framesLater;
    };
    // The starting frame's delta counts; a remaining time of exactly zero waits one more frame.
    const Case cases[] = {{0.0f, 1}, {0.5f, 1}, {1.0f, 2}, {1.5f, 2}, {2.0f, 3}, {4.0f, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("delay of " + std::to_string(c.delayInFrames) + " frames");
        host::Engine fresh;  // frame numbers from 1 again
        fresh.AddStage(tweenStage);
        auto& s = fresh.CreateObject("starter").AddComponent<DelayStarter>();
        s.startFrame = 2;
        s.delay = c.delayInFrames * kFrame;
        for (int i = 0; i < 10; ++i) fresh.Frame(kFrame);
        ASSERT_TRUE(s.ranIn.has_value());
        EXPECT_EQ(*s.ranIn, s.startFrame + c.framesLater);
    }
}

TEST_F(DelayTest, ScaledDelaysFollowTheTimeScale) {
    host::Time::SetTimeScale(0.5f);
    auto& s = Starter(kFrame);  // one frame of scaled time is half a frame here
    Run(10);
    ASSERT_TRUE(s.ranIn.has_value());
    EXPECT_EQ(*s.ranIn, s.startFrame + 3);
}

TEST_F(DelayTest, ATimeIndependentDelayRunsAtTimeScaleZero) {
    host::Time::SetTimeScale(0.0f);
    auto& independent = Starter(1.0f, true);
    auto& scaled = Starter(1.0f, false);
    Run(18);
    EXPECT_FALSE(independent.ranIn.has_value());
    Run(1);  // one second of real time has gone by, 17 frames after the start
    ASSERT_TRUE(independent.ranIn.has_value());
    EXPECT_EQ(*independent.ranIn, independent.startFrame + 17);
    Run(40);
    EXPECT_FALSE(scaled.ranIn.has_value());
}

TEST_F(DelayTest, TheRoutineStopsForGoodWhenItsObjectIsDeactivatedOrDestroyed) {
    auto& deactivated = Starter(3 * kFrame);
    auto& destroyed = Starter(3 * kFrame);
    Run(3);
    ASSERT_TRUE(engine.Routines().IsRunning(deactivated.handle));
    deactivated.Deactivate();
    deactivated.Activate();
    engine.Destroy(destroyed.Object());
    Run(10);
    EXPECT_FALSE(deactivated.ranIn.has_value());
    EXPECT_FALSE(engine.Routines().IsRunning(deactivated.handle));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(DelayTest, AnActionThatDeactivatesItsOwnObjectRunsToItsEndOnce) {
    Probe& p = Make("self-deactivating");
    int runs = 0;
    p.DelayAction(
        0.0f,
        [&] {
            ++runs;
            p.Deactivate();
        },
        false);
    Run(3);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(p.Object().ActiveSelf());
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(DelayTest, TheHandleTracksTheRunningRoutineAndARoutineNotStartedDoesNothing) {
    auto& s = Starter(kFrame);
    bool unstartedRan = false;
    {
        host::Routine idle = s.DelayRoutine(
            0.0f, [&] { unstartedRan = true; }, false);
        Run(2);
        EXPECT_TRUE(engine.Routines().IsRunning(s.handle));
    }
    Run(3);
    EXPECT_TRUE(s.ranIn.has_value());
    EXPECT_FALSE(engine.Routines().IsRunning(s.handle));
    EXPECT_FALSE(unstartedRan);
}

TEST_F(DelayTest, AFailingActionIsLoggedAndStopsOnlyItself) {
    auto& s = Starter(0.0f);
    Probe& other = Make("other");
    bool otherRan = false;
    Run(1);
    s.DelayAction(
        0.0f, [] { throw std::runtime_error("delayed action failed"); }, false);
    other.DelayAction(
        0.0f, [&] { otherRan = true; }, false);
    Run(3);
    EXPECT_TRUE(otherRan);
    EXPECT_TRUE(s.ranIn.has_value());
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "delayed action failed"), 1);
}

}  // namespace
}  // namespace coretest
