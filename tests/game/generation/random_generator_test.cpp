// Random levels: the draw without replacement, compositions made once and read back from the store,
// and stored compositions that cannot be read back.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/core/temp_assets.h"
#include "game/flow/world_fixture.h"
#include "host/core/random.h"

namespace gametest {
namespace {

using Pool = std::vector<const host::Template*>;
using Quarro::LevelsManager;

// Exercises the random generator against a pool of ten templates and the key-value store. A
// request for a level reads the text under that level's key, a comma-separated list of pool
// positions; if there is none, or it cannot be read, a new composition is drawn and stored. Tests
// therefore set the current level index and often the stored text, ask for the level, and compare
// templates, text, logged errors and use of random numbers. UsePool swaps the generator, which
// stands for a new scene over the same store.
class RandomLevels : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (int i = 0; i < 10; ++i) {
            assets.Write("prefabs/groups/p" + std::to_string(i) + ".json",
                         R"({"name": "P)" + std::to_string(i) + "\"}");
        }
        // Loading waits until the ten files are written, as each write drops the loaded templates.
        for (int i = 0; i < 10; ++i) {
            pool.push_back(&host::Resources::LoadTemplate("prefabs/groups/p" + std::to_string(i) + ".json"));
        }
        UsePool(pool);
        LevelsManager::Current().currentLevelIndex = 5;
    }

    void UsePool(const Pool& templates) {
        // Removed at once rather than at the end of a frame, so the old and new generators never
        // exist side by side.
        if (generator) engine->DestroyImmediate(generator->Object());
        generator = &Spawn<::RandomGenerator>("RandomGenerator",
                                              [&](::RandomGenerator& r) { r.allLevelInfo = templates; });
    }

    // The pool positions of `templates` (first position of each), joined as the store holds them.
    std::string Positions(const Pool& templates, const Pool& from) const {
        std::string text;
        for (const host::Template* t : templates) {
            if (!text.empty()) text += ',';
            // The search stops at the first match, so a template held twice gives the same number
            // both times: {pool[0], pool[0]} becomes "0,0".
            text += std::to_string(std::find(from.begin(), from.end(), t) - from.begin());
        }
        return text;
    }

    // True when the call draws no random number: the generator's next value is the seed's first.
    template <typename Fn>
    bool DrawsNothing(Fn&& call) {
        // Seeding with the same number before the call and again after it makes the two draws
        // comparable. If the call had drawn once, `after` would be the seed's second value.
        host::RandomSeed::Set(99);
        call();
        const int after = host::Random::Range(0, 1 << 30);
        host::RandomSeed::Set(99);
        return after == host::Random::Range(0, 1 << 30);
    }

    testsupport::TempAssets assets;
    Pool pool;
    ::RandomGenerator* generator = nullptr;
};

TEST_F(RandomLevels, DrawingItemsGivesAtMostTheNumberEachPositionOnce) {
    struct Case {
        int listSize, number, expected;
    };
    // Covers a partial draw, the whole list, a request above the list size that is capped at 5, an
    // empty list, and zero or negative numbers, which give nothing.
    for (const Case& c :
         {Case{5, 3, 3}, Case{5, 5, 5}, Case{5, 8, 5}, Case{0, 3, 0}, Case{5, 0, 0}, Case{5, -1, 0}}) {
        const Pool list(pool.begin(), pool.begin() + c.listSize);
        const Pool drawn = ::RandomGenerator::GetRandomItemsFromList(list, c.number);
        EXPECT_EQ(static_cast<int>(drawn.size()), c.expected) << c.listSize << " " << c.number;
        // The pool's templates are distinct, so a set smaller than the draw would mean that a
        // position was taken twice.
        EXPECT_EQ(std::set<const host::Template*>(drawn.begin(), drawn.end()).size(), drawn.size());
        for (const host::Template* t : drawn) EXPECT_NE(std::find(list.begin(), list.end(), t), list.end());
    }
}

TEST_F(RandomLevels, DrawingIsUniformOverOrderedChoices) {
    const Pool three(pool.begin(), pool.begin() + 3);
    std::map<std::string, int> outcomes;
    constexpr int kDraws = 6000;
    for (int i = 0; i < kDraws; ++i)
        ++outcomes[Positions(::RandomGenerator::GetRandomItemsFromList(three, 2), three)];
    // Two out of three in order gives 3 * 2 = 6 outcomes, so order counts as well as choice.
    ASSERT_EQ(outcomes.size(), 6u);  // 0,1  0,2  1,0  1,2  2,0  2,1
    for (const auto& [order, count] : outcomes) {
        // The expected count is 6000 / 6 = 1000, accepted between 850 and 1150. The standard
        // deviation is about 29, so a uniform draw practically never leaves this band.
        EXPECT_GT(count, kDraws / 6 - 150) << order;
        EXPECT_LT(count, kDraws / 6 + 150) << order;
    }
}

TEST_F(RandomLevels, TheFirstRequestComposesAndStoresTheLevelAndLaterOnesReadItBack) {
    ASSERT_FALSE(store->HasKey("5LvlObstacles"));
    // Taken as a copy, because the call returns a reference and the generator is replaced further
    // down.
    const Pool first = ::RandomGenerator::GetRandomLevelInfo();
    ASSERT_GE(first.size(), 3u);
    ASSERT_LE(first.size(), 6u);
    EXPECT_EQ(store->GetString("5LvlObstacles"), Positions(first, pool));

    // The same result alone could be a lucky second draw; the check on random numbers shows that
    // it was read back.
    EXPECT_TRUE(DrawsNothing([&] { EXPECT_EQ(::RandomGenerator::GetRandomLevelInfo(), first); }));
    // A new scene (a later launch) reads the same composition back.
    UsePool(pool);
    EXPECT_TRUE(DrawsNothing([&] { EXPECT_EQ(::RandomGenerator::GetRandomLevelInfo(), first); }));
}

TEST_F(RandomLevels, AStoredCompositionComesBackInItsOrder) {
    store->SetString("7LvlObstacles", "4,0,9");
    LevelsManager::Current().currentLevelIndex = 7;
    EXPECT_TRUE(DrawsNothing([&] {
        EXPECT_EQ(::RandomGenerator::GetRandomLevelInfo(), (Pool{pool[4], pool[0], pool[9]}));
    }));
    // Reading leaves the stored text as it was, neither sorted nor rewritten.
    EXPECT_EQ(store->GetString("7LvlObstacles"), "4,0,9");
}

TEST_F(RandomLevels, CompositionsHoldThreeToSixGroups) {
    std::set<std::size_t> sizes;
    // Each index has a key of its own, so this makes 400 separate compositions, ample for each of
    // the four sizes to turn up.
    for (int index = 5; index < 405; ++index) {
        LevelsManager::Current().currentLevelIndex = index;
        sizes.insert(::RandomGenerator::GetRandomLevelInfo().size());
    }
    EXPECT_EQ(sizes, (std::set<std::size_t>{3, 4, 5, 6}));
}

TEST_F(RandomLevels, EachLevelIndexHasItsOwnComposition) {
    // The same three groups in opposite orders, so mixing up the two keys would show.
    store->SetString("5LvlObstacles", "1,2,3");
    store->SetString("6LvlObstacles", "3,2,1");
    EXPECT_EQ(::RandomGenerator::GetRandomLevelInfo(), (Pool{pool[1], pool[2], pool[3]}));
    LevelsManager::Current().currentLevelIndex = 6;
    EXPECT_EQ(::RandomGenerator::GetRandomLevelInfo(), (Pool{pool[3], pool[2], pool[1]}));
    // Index 10004 shares the key of index 5, so it finds the stored text instead of composing a
    // new level.
    LevelsManager::Current().currentLevelIndex = 5 + 9999;  // after the wrap, index 5 again
    EXPECT_EQ(::RandomGenerator::GetRandomLevelInfo(), (Pool{pool[1], pool[2], pool[3]}));
}

TEST_F(RandomLevels, APoolOfTwoGivesBothInRandomOrder) {
    // Below the usual minimum of three groups, the draw is limited by the pool and gives both
    // templates.
    UsePool({pool[0], pool[1]});
    std::set<std::string> texts;
    // With 40 independent levels, seeing just one of the two orders is practically impossible.
    for (int index = 5; index < 45; ++index) {
        LevelsManager::Current().currentLevelIndex = index;
        EXPECT_EQ(::RandomGenerator::GetRandomLevelInfo().size(), 2u);
        texts.insert(store->GetString(::RandomGenerator::StoreKey(index)));
    }
    EXPECT_EQ(texts, (std::set<std::string>{"0,1", "1,0"}));
}

TEST_F(RandomLevels, ATemplateHeldTwiceIsStoredAndReadBackAsItsFirstPosition) {
    assets.Write("prefabs/groups/extra.json",
                 R"({"name": "Extra"})");  // a copy of pool[0] is its own template
    const Pool twice = {pool[0], pool[0]};
    UsePool(twice);
    const Pool drawn = ::RandomGenerator::GetRandomLevelInfo();
    // Drawing goes by position, so one template held at two positions may appear twice in a level.
    EXPECT_EQ(drawn, twice);
    // The stored text cannot tell the two positions apart, but "0,0" still reads back as the same
    // templates.
    EXPECT_EQ(store->GetString("5LvlObstacles"), "0,0");
    UsePool(twice);
    EXPECT_EQ(::RandomGenerator::GetRandomLevelInfo(), twice);
}

TEST_F(RandomLevels, RepeatedCallsReturnTheSameTemplatesAndFollowTheStore) {
    const Pool first = ::RandomGenerator::GetRandomLevelInfo();
    const Pool* address = &::RandomGenerator::GetRandomLevelInfo();
    // An equal address shows that repeated calls hand out one kept list instead of building a new
    // one elsewhere.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(&::RandomGenerator::GetRandomLevelInfo(), address);
    EXPECT_EQ(*address, first);
    // What is returned is what the store says, also when the stored text changes.
    store->SetString("5LvlObstacles", "8,8,7");
    // A kept list must not hide a changed store: the new text is parsed again, and a repeated
    // position such as 8,8 is valid.
    EXPECT_EQ(::RandomGenerator::GetRandomLevelInfo(), (Pool{pool[8], pool[8], pool[7]}));
}

// `problem` is the part of the error message that tells why `stored` was refused; `name` becomes
// the test's suffix, so it must be a valid identifier part.
struct DamagedCase {
    const char* name;
    std::string stored;
    std::string problem;
};

// Joins the level fixture with the parameter access that TEST_P needs.
class DamagedComposition : public RandomLevels, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedComposition, IsLoggedOnceAndReplacedByANewStoredComposition) {
    const DamagedCase& c = GetParam();
    store->SetString("5LvlObstacles", c.stored);

    const Pool fresh = ::RandomGenerator::GetRandomLevelInfo();
    ASSERT_GE(fresh.size(), 3u);
    ASSERT_LE(fresh.size(), 6u);
    const std::string text = store->GetString("5LvlObstacles");
    // The damaged text has been overwritten by the positions of the new composition.
    EXPECT_EQ(text, Positions(fresh, pool));
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "5LvlObstacles"), 1);
    // The message must give the reason as well as the key; with the total of one error checked
    // below, both stand in the same entry.
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, c.problem), 1) << host::Log::Entries().back().message;

    // Every later call of the frame loop gets the new composition, quietly.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(::RandomGenerator::GetRandomLevelInfo(), fresh);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 1);
    UsePool(pool);
    // A fresh generator reads the replacement from the store, so the repair outlasts the scene.
    EXPECT_EQ(::RandomGenerator::GetRandomLevelInfo(), fresh);
}

// The texts fail at different stages. Most contain a piece that is no plain integer; 99999999999
// is refused as well, being too large for a 32-bit int. "3,10" and "-1" parse but fail the range
// check, as a pool of ten has positions 0 to 9.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedComposition,
    ::testing::Values(DamagedCase{"Empty", "", "is empty"},
                      DamagedCase{"Letters", "abc", "\"abc\" is not a decimal"},
                      DamagedCase{"OneBadPiece", "1,x,2", "\"x\" is not a decimal"},
                      DamagedCase{"EmptyPiece", "1,,2", "\"\" is not a decimal"},
                      DamagedCase{"TrailingComma", "1,2,", "\"\" is not a decimal"},
                      DamagedCase{"Spaces", "1, 2", "\" 2\" is not a decimal"},
                      DamagedCase{"Plus", "+1", "\"+1\" is not a decimal"},
                      DamagedCase{"Fraction", "1.5", "\"1.5\" is not a decimal"},
                      DamagedCase{"TooLarge", "99999999999", "\"99999999999\" is not a decimal"},
                      DamagedCase{"PastThePool", "3,10", "position 10 is outside the pool of 10"},
                      DamagedCase{"Negative", "-1", "position -1 is outside the pool of 10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RandomLevels, AnIntegerUnderTheKeyIsReplacedByAComposition) {
    // The key exists but holds no text, which is handled like damage: one error, then a new
    // composition under the same key.
    store->SetInt("5LvlObstacles", 3);
    const Pool fresh = ::RandomGenerator::GetRandomLevelInfo();
    EXPECT_GE(fresh.size(), 3u);
    EXPECT_EQ(store->GetString("5LvlObstacles"), Positions(fresh, pool));
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "5LvlObstacles"), 1);
}

TEST_F(RandomLevels, AnEmptyPoolGivesLevelsWithoutGroupsAndStoresNothing) {
    UsePool({});
    EXPECT_TRUE(::RandomGenerator::GetRandomLevelInfo().empty());
    EXPECT_TRUE(DrawsNothing([] { EXPECT_TRUE(::RandomGenerator::GetRandomLevelInfo().empty()); }));
    // Nothing may be written, since an empty text under the key would later count as damaged.
    EXPECT_FALSE(store->HasKey("5LvlObstacles"));
    settings.startObstaclesPosition = 40;
    Spawn<LevelsManager>("LevelsManager");
    ResetAtLevel(5);
    // No groups add nothing to the start position, so the level is 40 long.
    EXPECT_EQ(LevelsManager::GetLevelLength(), 40);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0);
}

TEST_F(RandomLevels, AStoredCompositionThatOutlivedItsPoolIsLoggedOnceWhenThePoolIsEmpty) {
    // Positions 2 and 0 were valid for a larger pool but cannot be found in an empty one, and no
    // new composition can replace them.
    store->SetString("5LvlObstacles", "2,0");
    UsePool({});
    EXPECT_TRUE(::RandomGenerator::GetRandomLevelInfo().empty());
    EXPECT_TRUE(DrawsNothing([] {
        for (int i = 0; i < 50; ++i) EXPECT_TRUE(::RandomGenerator::GetRandomLevelInfo().empty());
    }));
    // One error over 51 calls: the text stays unusable, but asking for it again must not fill the
    // log.
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "5LvlObstacles"), 1);
}

}  // namespace
}  // namespace gametest
