// Level progress: the stored counter and its index, the catalogue rule behind the level length, the
// ball's progress, and the counter written on completion.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "framework/core/temp_assets.h"
#include "game/ball/player.h"
#include "world_fixture.h"

namespace gametest {
namespace {

using Quarro::LevelsManager;
using Tessel::Events;

// Five authored levels and a pool of three group templates, with numbers that make each length
// easy to work out: 40 units before the first group plus 30 for each group. Tests set the stored
// counter through Load and then query LevelsManager through its static methods.
class LevelsTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Writes g0.json to g2.json, for example {"name": "G0"}; the files have to exist before
        // the loop below loads them as templates.
        for (int i = 0; i < 3; ++i) {
            assets.Write("prefabs/groups/g" + std::to_string(i) + ".json",
                         R"({"name": "G)" + std::to_string(i) + "\"}");
        }
        for (int i = 0; i < 3; ++i) {
            pool.push_back(&host::Resources::LoadTemplate("prefabs/groups/g" + std::to_string(i) + ".json"));
        }
        // With these values the authored levels 0 to 4 measure 70, 100, 130, 160 and 190.
        settings.startObstaclesPosition = 40;
        settings.distanceBetweenObstacles = 30;
        // Authored level i has i + 1 groups.
        for (std::size_t i = 0; i < settings.levels.size(); ++i)
            settings.levels[i].obstaclesTemplates.assign(i + 1, pool[0]);
        Spawn<::RandomGenerator>("RandomGenerator", [&](::RandomGenerator& r) { r.allLevelInfo = pool; });
        Spawn<LevelsManager>("LevelsManager");
    }

    // The manager picks up the counter at GamePreReset, so the store is written first; in the
    // opposite order it would go on with the old level.
    void Load(int storedCounter) {
        store->SetInt("level", storedCounter);
        Events::GamePreReset.Call();
    }

    testsupport::TempAssets assets;
    std::vector<const host::Template*> pool;
};

// random is expected once the index reaches 5, the number of authored levels. It follows the index
// after wrapping, not the stored counter, so 9999 is an authored level again.
struct IndexCase {
    const char* name;
    int stored;
    int index;
    bool random;
};

class CounterToIndex : public LevelsTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(CounterToIndex, IsTheStoredCounterModulo9999) {
    const IndexCase& c = GetParam();
    Load(c.stored);
    EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), c.index);
    EXPECT_EQ(LevelsManager::IsRandomMode(), c.random);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0);
}

// The largest index is 9998. 10004 % 9999 is 5, so that counter lands on the first random level
// and skips none of the authored ones on the way round.
INSTANTIATE_TEST_SUITE_P(Counters, CounterToIndex,
                         ::testing::Values(IndexCase{"First", 0, 0, false},
                                           IndexCase{"LastAuthored", 4, 4, false},
                                           IndexCase{"FirstRandom", 5, 5, true},
                                           IndexCase{"LastBeforeTheWrap", 9998, 9998, true},
                                           IndexCase{"WrapsToTheFirst", 9999, 0, false},
                                           IndexCase{"WrapsToTheFirstRandom", 10004, 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelsTest, AFreshInstallPlaysTheFirstLevelWithNoProgress) {
    // Progress is asked for before any Player exists and must give 0 rather than rely on a ball
    // being there.
    EXPECT_FLOAT_EQ(LevelsManager::GetLevelProgress(), 0.0f);  // no ball yet
    Spawn<Quarro::Player>("Ball");
    Events::GamePreReset.Call();
    EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), 0);
    EXPECT_EQ(LevelsManager::GetLevelsCount(), 5);
    EXPECT_EQ(LevelsManager::GetLevelLength(), 40 + 1 * 30);
    EXPECT_FLOAT_EQ(LevelsManager::GetLevelProgress(), 0.0f);
}

TEST_F(LevelsTest, AuthoredLevelsTakeTheirLengthFromTheirOwnGroupCount) {
    for (int index = 0; index < 5; ++index) {
        Load(index);
        EXPECT_EQ(LevelsManager::GetLevelLength(), 40 + (index + 1) * 30) << "index " << index;
    }
}

TEST_F(LevelsTest, ARandomLevelTakesItsLengthFromItsStoredCompositionOnEveryCall) {
    // Four entries mean four groups, so the length is 40 + 4 * 30 = 160. Repeated entries count
    // separately.
    store->SetString("5LvlObstacles", "2,0,1,1");
    Load(5);
    EXPECT_EQ(LevelsManager::GetLevelLength(), 40 + 4 * 30);
    EXPECT_EQ(LevelsManager::GetLevelLength(), 40 + 4 * 30);
    // The counter 10004 plays index 5 again, with the same composition.
    Load(10004);
    // The key is built from the index, not from the counter, so 10004 finds the composition stored
    // for 5. The check that follows makes sure it was reused and not drawn again.
    EXPECT_EQ(LevelsManager::GetLevelLength(), 160);
    EXPECT_EQ(store->GetString("5LvlObstacles"), "2,0,1,1");
}

TEST_F(LevelsTest, ProgressIsTheBallsZOverTheLengthAndIsNotClamped) {
    auto& ball = Spawn<Quarro::Player>("Ball");
    Load(1);  // length 100
    // Only the first element names std::pair; the others take their type from it. The last one,
    // 130 / 100 = 1.3, is the case that a clamp to 1 would break.
    for (const auto& [z, progress] :
         {std::pair{0.0f, 0.0f}, {25.0f, 0.25f}, {100.0f, 1.0f}, {130.0f, 1.3f}}) {
        ball.SetPositionZ(z);
        EXPECT_FLOAT_EQ(LevelsManager::GetLevelProgress(), progress) << "z " << z;
    }
}

// written is the raw counter left in the store, and nextIndex is what it becomes modulo 9999 after
// the next reset.
struct CompletionCase {
    const char* name;
    int stored;
    int written;
    int nextIndex;
};

class Completion : public LevelsTest, public ::testing::WithParamInterface<CompletionCase> {};

// The index has to survive LevelFinished unchanged although the store already holds the new
// counter; only the reset makes the two agree again.
TEST_P(Completion, StoresTheCounterPlusOneWhichTakesEffectAtTheNextReset) {
    const CompletionCase& c = GetParam();
    Load(c.stored);
    const int index = LevelsManager::GetCurrentLevelIndex();
    Events::LevelFinished.Call();
    EXPECT_EQ(store->GetInt("level"), c.written);
    EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), index)
        << "the success screen still names the finished level";
    Events::GamePreReset.Call();
    EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), c.nextIndex);
}

// Wrapping happens on reading: 9998 is stored as 9999 and then played as index 0, and 9999 becomes
// 10000, which plays as 1.
INSTANTIATE_TEST_SUITE_P(
    Counters, Completion,
    ::testing::Values(CompletionCase{"First", 0, 1, 1}, CompletionCase{"IntoRandomMode", 4, 5, 5},
                      CompletionCase{"NotWrappedWhenStored", 9998, 9999, 0},
                      CompletionCase{"PastTheWrap", 9999, 10000, 1},
                      // 2147483647 % 9999 is 8416: the counter goes on from its index instead of overflowing.
                      CompletionCase{"TopOfTheIntegerRange", INT_MAX, 8417, 8417}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelsTest, CompletingTheLastAuthoredLevelLeadsIntoARandomComposition) {
    Load(4);
    Events::LevelFinished.Call();
    Events::GamePreReset.Call();
    ASSERT_TRUE(LevelsManager::IsRandomMode());
    // The pool holds three templates, so a composition of 3 to 6 groups takes all three.
    EXPECT_EQ(LevelsManager::GetLevelLength(), 40 + 3 * 30);
    // The drawn composition must be in the store by now, so that later calls and later sessions
    // get the same level length.
    EXPECT_TRUE(store->HasKey("5LvlObstacles"));
}

// The bad counter is treated as 0 throughout: the length is 40 + 30 = 70, a ball at 35 is halfway,
// and finishing stores 0 + 1 = 1 rather than -3 + 1 = -2, so the store is valid again afterwards.
TEST_F(LevelsTest, ANegativeStoredCounterIsLoggedAndPlaysTheFirstLevel) {
    auto& ball = Spawn<Quarro::Player>("Ball");
    Load(-3);
    EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), 0);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "\"level\" = -3"), 1);
    // Every per-frame question about the level works.
    ball.SetPositionZ(35.0f);
    EXPECT_EQ(LevelsManager::GetLevelLength(), 70);
    EXPECT_FLOAT_EQ(LevelsManager::GetLevelProgress(), 0.5f);
    Events::LevelFinished.Call();
    EXPECT_EQ(store->GetInt("level"), 1);
}

}  // namespace
}  // namespace gametest
