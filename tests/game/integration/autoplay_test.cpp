// The autoplay bot on the real scene: it clears the first level through pointer input alone, within
// what a finger can do, and the summary reports what it counted.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/app/play_counters.h"
#include "game/app/summary.h"
#include "game/bot/autoplay_bot.h"
#include "game/bot/bot_finger.h"
#include "game/hole/hole.h"
#include "game/session_fixture.h"
#include "host/core/screen.h"

namespace gametest {
namespace {

using Quarro::AutoplayBot;
using Quarro::PlayCounters;

class Autoplay : public quarro_test::SessionTest {
  protected:
    // Plays until `levels` are completed or `maxFrames` have run; checks every event the bot sends.
    void PlayLevels(int levels, int maxFrames) {
        AutoplayBot bot;
        host::Vec2 pointer(0.0f);
        for (int frame = 0; frame < maxFrames && counters_->LevelsCompleted() < levels; ++frame) {
            for (const host::PointerInput& input : bot.Step(session_->Engine())) {
                EXPECT_GE(input.position.x, 0.0f);
                EXPECT_LE(input.position.x, static_cast<float>(host::Screen::Width()));
                EXPECT_GE(input.position.y, 0.0f);
                EXPECT_LE(input.position.y, static_cast<float>(host::Screen::Height()));
                if (input.kind == host::PointerInput::Kind::Move) {
                    EXPECT_LE(glm::length(input.position - pointer), Quarro::BotFinger::MaxDragPixels)
                        << "frame " << frame;
                    ++moves_;
                }
                pointer = input.position;
                host::PointerQueue::Push(input);
            }
            session_->Frame();
        }
    }

    // Plays until the counters have seen `failures`.
    void PlayUntilFailures(AutoplayBot& bot, int failures, int maxFrames) {
        for (int frame = 0; frame < maxFrames && counters_->Failures() < failures; ++frame) {
            bot.Play(session_->Engine());
            session_->Frame();
        }
    }

    Quarro::GameSession& Begin() {
        Start();
        counters_.emplace(session_->Engine());
        return *session_;
    }

    void TearDown() override {
        counters_.reset();  // it hears the session's events: it ends first
        quarro_test::SessionTest::TearDown();
    }

    std::optional<PlayCounters> counters_;  // made with the session
    int moves_ = 0;
};

TEST_F(Autoplay, ClearsTheFirstLevelWithoutAFailure) {
    Begin();
    PlayLevels(1, 60 * 60);

    EXPECT_EQ(counters_->LevelsCompleted(), 1);
    EXPECT_EQ(counters_->Failures(), 0);
    EXPECT_GT(counters_->ObstaclesSwallowed(), 0);
    EXPECT_GT(moves_, 0);
    EXPECT_EQ(session_->Store().GetInt("level", 0), 1);
    EXPECT_EQ(std::count_if(analytics_.Events().begin(), analytics_.Events().end(),
                            [](const auto& e) { return e.name == "Lose"; }),
              0);

    const auto summary = Quarro::RunSummary(session_->FramesRun(), &*counters_);
    EXPECT_EQ(summary["state"], "succeeded");
    EXPECT_EQ(summary["levels_completed"], 1);
    EXPECT_EQ(summary["failures"], 0);
    EXPECT_EQ(summary["obstacles_swallowed"], counters_->ObstaclesSwallowed());
    EXPECT_TRUE(summary["pool_sizes"].is_object());
}

TEST_F(Autoplay, TapsPastTheSuccessScreenAndPlaysTheNextLevel) {
    Begin();
    PlayLevels(2, 2 * 60 * 60);

    EXPECT_EQ(counters_->LevelsCompleted(), 2);
    EXPECT_EQ(counters_->Failures(), 0);
    EXPECT_EQ(session_->Store().GetInt("level", 0), 2);
}

TEST_F(Autoplay, AfterAFailureTapsToRetryTheSameLevel) {
    Begin();
    // Put the hole's rectangle out of reach: the first group breaks the ball.
    auto* hole = session_->Engine().FindComponent<Quarro::Hole>();
    ASSERT_NE(hole, nullptr);
    const host::Vec2 center = hole->center, extent = hole->extent;
    hole->center = {0.0f, 60.0f};
    hole->extent = {0.0f, 0.0f};
    AutoplayBot bot;
    PlayUntilFailures(bot, 1, 60 * 30);
    ASSERT_EQ(counters_->Failures(), 1);
    EXPECT_EQ(Quarro::GameStateName(), "failed");

    hole->center = center;
    hole->extent = extent;
    for (int frame = 0; frame < 60 * 60 && counters_->LevelsCompleted() < 1; ++frame) {
        bot.Play(session_->Engine());
        session_->Frame();
    }
    EXPECT_EQ(counters_->LevelsCompleted(), 1);
    EXPECT_EQ(counters_->Failures(), 1);
    EXPECT_EQ(session_->Store().GetInt("level", 0), 1);  // the same level, retried and completed
}

}  // namespace
}  // namespace gametest
