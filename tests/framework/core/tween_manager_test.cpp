// The tweening set-up and the pause of every tween while the application is away.
#include <gtest/gtest.h>

#include "framework/core/tween_manager.h"
#include "framework/events/events.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/tween/tweens.h"

namespace coretest {
namespace {

using Tessel::Events;
using Tessel::Core::TweenManager;

class TweenManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::Log::Clear();
        host::Log::SetEcho(false);
        TweenManager::Setup();
    }
    void TearDown() override { host::Log::SetEcho(true); }

    // A one-second tween of `value` from where it is to 1.
    host::TweenHandle MakeTween(float& value) {
        return host::Tweens::Float([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f);
    }
    void Frame(float seconds = 0.1f) { host::Tweens::Update(seconds, seconds); }

    host::Engine engine;  // the events and tweens are its own
};

TEST_F(TweenManagerTest, SetUpSubscribesOnceAndConfiguresTheLibrary) {
    EXPECT_EQ(Events::ApplicationResumed.SubscriberCount(), 1u);
    EXPECT_EQ(Events::ApplicationPaused.SubscriberCount(), 1u);
    const host::TweenSettings& settings = host::Tweens::Settings();
    EXPECT_FALSE(settings.safeMode);
    EXPECT_EQ(settings.logBehaviour, host::TweenLogBehaviour::ErrorsOnly);
    EXPECT_EQ(settings.defaultEase, host::Ease::Linear);
    EXPECT_FALSE(settings.defaultIgnoreTimeScale);
    EXPECT_GE(host::Tweens::TweenCapacity(), 500u);
    EXPECT_GE(host::Tweens::SequenceCapacity(), 100u);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0);
}

TEST_F(TweenManagerTest, ASecondSetUpReplacesTheSubscriptionsInsteadOfDoublingThem) {
    TweenManager::Setup();  // set up again on the same engine
    EXPECT_EQ(Events::ApplicationResumed.SubscriberCount(), 1u);
    EXPECT_EQ(Events::ApplicationPaused.SubscriberCount(), 1u);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0);
}

TEST_F(TweenManagerTest, RepeatedPausesLeaveEveryTweenPausedAndOneResumePlaysThemAll) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    MakeTween(a);
    auto sequence = host::Tweens::Sequence().Append(MakeTween(b));
    auto ownPaused = MakeTween(c);
    Frame();
    ownPaused.Pause();  // paused by its owner before the application went away

    Events::ApplicationPaused.Call();  // focus lost
    Events::ApplicationPaused.Call();  // then paused
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FLOAT_EQ(a, 0.1f);
    EXPECT_FLOAT_EQ(b, 0.1f);
    EXPECT_TRUE(sequence.IsPaused());

    Events::ApplicationResumed.Call();
    Events::ApplicationResumed.Call();
    Frame();
    EXPECT_FLOAT_EQ(a, 0.2f);
    EXPECT_FLOAT_EQ(b, 0.2f);
    EXPECT_FLOAT_EQ(c, 0.2f);
    EXPECT_TRUE(ownPaused.IsPlaying());
}

}  // namespace
}  // namespace coretest
