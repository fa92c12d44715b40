// Slow motion after a failure: the authored curve frame by frame on fixed 1/60 s frames, the physics
// step that shrinks with the time scale, and a reset that restores normal speed at once.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "framework/events/events.h"
#include "game/ball/slow_motion_manager.h"
#include "host/core/engine.h"
#include "host/core/time.h"
#include "host/tween/tween_stage.h"
#include "host/tween/tweens.h"

namespace balltest {
namespace {

using Quarro::SlowMotionManager;
using Tessel::Events;

constexpr float Frame = 1.0f / 60.0f;
constexpr float ProjectStep = 0.01f;

// The time scale at `t` seconds of game time after the failure: 1 → 0.5 in 0.4 s (in-sine), held
// 0.5 s, 0.5 → 1 in 0.3 s (in-sine).
float AuthoredScale(float t) {
    const auto inSine = [](float x) { return 1.0f - std::cos(x * std::numbers::pi_v<float> * 0.5f); };
    if (t < 0.4f) return 1.0f - 0.5f * inSine(t / 0.4f);
    if (t < 0.9f) return 0.5f;
    if (t < 1.2f) return 0.5f + 0.5f * inSine((t - 0.9f) / 0.3f);
    return 1.0f;
}

class FixedStepCounter : public host::Component {
  public:
    int steps = 0;

  protected:
    void FixedUpdate() override { ++steps; }
};

class SlowMotionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.AddStage(tweens);
        host::Time::SetFixedDeltaTime(ProjectStep);  // the project's step, before the manager is created
        manager = &engine.CreateObject("SlowMotionManager").AddComponent<SlowMotionManager>();
        counter = &engine.CreateObject("Counter").AddComponent<FixedStepCounter>();
    }
    void TearDown() override { engine.RemoveStage(tweens); }

    host::Engine engine;
    host::TweenStage tweens;
    SlowMotionManager* manager = nullptr;
    FixedStepCounter* counter = nullptr;
};

TEST_F(SlowMotionTest, TheCurveFollowsTheAuthoredStepsInGameTimeWithAMatchingPhysicsStep) {
    EXPECT_FLOAT_EQ(manager->initFixedDeltaTime, ProjectStep);
    Events::GameFailed.Call();
    float gameTime = 0.0f;
    int frames = 0;
    int heldFrames = 0;
    int heldSteps = 0;
    while (manager->IsAnySequenceRunning() && frames < 600) {
        gameTime += Frame * host::Time::TimeScale();  // this frame runs at the scale the last one left
        const int stepsBefore = counter->steps;
        engine.Frame(Frame);
        ++frames;
        SCOPED_TRACE("frame " + std::to_string(frames));
        ASSERT_NEAR(host::Time::TimeScale(), AuthoredScale(gameTime), 2e-3f);
        ASSERT_FLOAT_EQ(host::Time::FixedDeltaTime(), ProjectStep * host::Time::TimeScale());
        if (gameTime > 0.45f && gameTime < 0.85f) {
            EXPECT_EQ(host::Time::TimeScale(), 0.5f) << "held at exactly half speed";
            EXPECT_EQ(host::Time::FixedDeltaTime(), ProjectStep * 0.5f);
            ++heldFrames;
            heldSteps += counter->steps - stepsBefore;
        }
    }
    EXPECT_EQ(host::Time::TimeScale(), 1.0f);
    EXPECT_EQ(host::Time::FixedDeltaTime(), ProjectStep);
    // 1.2 s of game time stretched by the slow-down: the integral of 1 / scale is 1.971 s of real time.
    EXPECT_NEAR(frames * Frame, 1.971f, 1.5f * Frame);
    // Physics keeps its steps per real second while the world runs at half speed.
    const float realSeconds = heldFrames * Frame;
    EXPECT_NEAR(heldSteps / realSeconds, 1.0f / ProjectStep, 4.0f);
}

TEST_F(SlowMotionTest, AResetInTheMiddleRestoresNormalSpeedAndTheProjectStepForGood) {
    for (const int failedFrames : {10, 45, 100}) {  // slowing down, held, speeding up
        SCOPED_TRACE(failedFrames);
        Events::GameFailed.Call();
        for (int i = 0; i < failedFrames; ++i) engine.Frame(Frame);
        ASSERT_LT(host::Time::TimeScale(), 1.0f);
        Events::GamePreReset.Call();
        EXPECT_EQ(host::Time::TimeScale(), 1.0f);
        EXPECT_EQ(host::Time::FixedDeltaTime(), ProjectStep);
        EXPECT_FALSE(manager->IsAnySequenceRunning());
        for (int i = 0; i < 120; ++i) {
            engine.Frame(Frame);
            ASSERT_EQ(host::Time::TimeScale(), 1.0f);
        }
    }
}

TEST_F(SlowMotionTest, AContinueLetsTheSlowMotionRunToItsEnd) {
    Events::GameFailed.Call();
    for (int i = 0; i < 40; ++i) engine.Frame(Frame);
    Events::OnContinue.Call();
    EXPECT_TRUE(manager->IsAnySequenceRunning());
    EXPECT_EQ(host::Time::TimeScale(), 0.5f);
    for (int i = 0; i < 120; ++i) engine.Frame(Frame);
    EXPECT_EQ(host::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace balltest
