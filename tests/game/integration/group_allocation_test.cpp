// Playing a level again takes nothing from the heap (Bullet's memory and the analytics log included).
// The bot plays the densest authored level (turning groups, hand-placed obstacles, groups placed over
// two frames, pooled obstacles coming and going) attempt after attempt; after the first attempt no
// frame allocates: not one that builds a group or places its obstacles, not the first frame of a reset
// (which still holds the old attempt's objects), not the one that completes the level and stores it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "game/app/play_counters.h"
#include "game/bot/autoplay_bot.h"
#include "game/flow/game_manager.h"
#include "game/generation/obstacle_generator.h"
#include "game/session_fixture.h"

namespace gametest {
namespace {

constexpr int kDensestLevel = 4;

class WarmAttempts : public quarro_test::SessionTest {
  protected:
    struct Frame {
        int frame;
        int group;
        bool buildsGroup;  // the group's own frame or one of the two that place its obstacles
        std::uint64_t allocations;
    };

    // The game's own analytics log (a file written by its thread) rather than a recording of events.
    void StartWithTheGamesAnalytics() {
        session_ = std::make_unique<Quarro::GameSession>(
            Quarro::SessionOptions{.dataDir = dataDir_, .sharing = &sharing_});
        counters_.emplace(session_->Engine());
    }

    // One attempt from a reset (as the R key does it) to the finish line or a failure.
    std::vector<Frame> Attempt() {
        session_->Store().SetInt("level", kDensestLevel);
        // The same balance every attempt, so that the coin counters show numbers drawn before: a number
        // never drawn fills the text caches (its width, new glyph pairs) once, which is not a frame's work.
        session_->Store().SetInt("Coins", 0);
        Quarro::GameManager::ResetGame();
        auto* generator = session_->Engine().FindComponent<Quarro::ObstacleGenerator>();
        const int completed = counters_->LevelsCompleted(), failed = counters_->Failures();
        std::vector<Frame> frames;
        frames.reserve(60 * 120);
        int sinceGroup = 0;
        for (int f = 0;
             f < 60 * 120 && counters_->LevelsCompleted() == completed && counters_->Failures() == failed;
             ++f) {
            bot_.Play(session_->Engine());
            const int groups = generator->generationIndex;
            const testing_support::AllocationScope scope;
            session_->Frame();
            const std::uint64_t allocations = scope.Count();
            sinceGroup = generator->generationIndex != groups ? 0 : sinceGroup + 1;
            frames.push_back({f, generator->generationIndex, sinceGroup <= 2, allocations});
        }
        return frames;
    }

    Quarro::AutoplayBot bot_;
    void TearDown() override {
        counters_.reset();  // it hears the session's events: it ends first
        quarro_test::SessionTest::TearDown();
    }

    std::optional<Quarro::PlayCounters> counters_;  // made with the session
};

TEST_F(WarmAttempts, AllocateNothingInAnyFrame) {
    StartWithTheGamesAnalytics();
    Attempt();
    const int completedBefore = counters_->LevelsCompleted();
    for (const char* attempt : {"second", "third"}) {
        const std::vector<Frame> frames = Attempt();
        ASSERT_GT(frames.size(), 600u) << attempt << " attempt";
        int groupFrames = 0;
        for (const Frame& f : frames) {
            groupFrames += f.buildsGroup;
            EXPECT_EQ(f.allocations, 0u) << attempt << " attempt, frame " << f.frame << ", group " << f.group
                                         << (f.buildsGroup ? " (building it)" : "");
        }
        EXPECT_GT(groupFrames, 6) << attempt << " attempt";
    }
    EXPECT_EQ(counters_->LevelsCompleted(), completedBefore + 2) << "the bot finishes the level";
}

}  // namespace
}  // namespace gametest
