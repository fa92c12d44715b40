// Building a level's groups again takes nothing from the heap (Bullet's memory included). The bot plays
// the densest authored level (turning groups, hand-placed obstacles, groups placed over two frames)
// attempt after attempt; after the first attempt, no frame that builds a group or places its
// obstacles allocates, not even the first frame of a reset, which still holds the old attempt's
// objects.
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

class WarmGroupFrames : public quarro_test::SessionTest {
  protected:
    struct GroupFrame {
        int frame;
        int group;
        std::uint64_t allocations;
    };

    // One attempt from a reset (as the R key does it) to the finish line or a failure; returns the
    // frames that made a group or placed its obstacles (the group's own frame and the two after it).
    std::vector<GroupFrame> Attempt() {
        session_->Store().SetInt("level", kDensestLevel);
        Quarro::GameManager::ResetGame();
        auto* generator = session_->Engine().FindComponent<Quarro::ObstacleGenerator>();
        const int completed = counters_.LevelsCompleted(), failed = counters_.Failures();
        std::vector<GroupFrame> frames;
        int sinceGroup = 0;
        for (int f = 0;
             f < 60 * 120 && counters_.LevelsCompleted() == completed && counters_.Failures() == failed;
             ++f) {
            bot_.Play(session_->Engine());
            const int groups = generator->generationIndex;
            const testing_support::AllocationScope scope;
            session_->Frame();
            const std::uint64_t allocations = scope.Count();
            sinceGroup = generator->generationIndex != groups ? 0 : sinceGroup + 1;
            if (sinceGroup <= 2) frames.push_back({f, generator->generationIndex, allocations});
        }
        return frames;
    }

    Quarro::AutoplayBot bot_;
    Quarro::PlayCounters counters_;
};

TEST_F(WarmGroupFrames, AllocateNothing) {
    Start();
    Attempt();
    const std::vector<GroupFrame> second = Attempt();
    ASSERT_FALSE(second.empty());
    for (std::size_t i = 1; i < second.size(); ++i)
        EXPECT_EQ(second[i].allocations, 0u)
            << "second attempt, frame " << second[i].frame << ", group " << second[i].group;
    for (const GroupFrame& f : Attempt())
        EXPECT_EQ(f.allocations, 0u) << "third attempt, frame " << f.frame << ", group " << f.group;
    EXPECT_GE(counters_.LevelsCompleted() + counters_.Failures(), 3);
}

}  // namespace
}  // namespace gametest
