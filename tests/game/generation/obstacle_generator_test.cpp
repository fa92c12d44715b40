// Obstacle groups along the road: the first at the start position at every reset, the next one each
// time the ball has gone one spacing further, none past the level's last group.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ball/player.h"
#include "game/flow/world_fixture.h"
#include "game/generation/obstacle_generator.h"
#include "track_assets.h"

namespace gametest {
namespace {

using Quarro::ObstacleGenerator;
using Tessel::Events;

// Plays levels by resetting, moving the ball and running a frame, then compares the obstacle
// groups found among the scene's roots with the expected names and places. Group is the value
// compared; Made collects the groups and BallAt makes one step of travel. The fixture uses a start
// of 40 and a spacing of 30, with three groups on level 0 and none on level 1. A reset takes the
// ball's position as the base for the next threshold, so the ball must be moved back before
// GamePostReset is called.
struct Group {
    std::string name;
    host::Vec3 position;
    // Memberwise equality lets whole vectors of groups be compared in one expectation.
    friend bool operator==(const Group&, const Group&) = default;
};
// Lets a failed expectation print readable groups; it must share Group's namespace to be found by
// argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Group& g) {
    return os << g.name << "@" << g.position.x << "," << g.position.y << "," << g.position.z;
}

class ObstacleGeneratorTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (const char* name : {"G0", "G1", "G2"}) {
            // Authored with a placement of its own, which the generator replaces.
            assets.Write(
                std::string("prefabs/groups/") + name + ".json",
                R"({"name": ")" + std::string(name) + R"(", "position": [5, 1, 5], "rotation": [0, 90, 0]})");
        }
        // A second loop, as writing a file drops the templates already loaded; loading inside the
        // first loop would leave stale pointers in `groups`.
        for (const char* name : {"G0", "G1", "G2"}) {
            groups.push_back(&host::Resources::LoadTemplate(std::string("prefabs/groups/") + name + ".json"));
        }
        settings.startObstaclesPosition = 40;
        settings.distanceBetweenObstacles = 30;
        settings.levels[0].obstaclesTemplates = groups;
        settings.levels[1].obstaclesTemplates = {};
        Spawn<Quarro::LevelsManager>("LevelsManager");
        ball = &Spawn<Quarro::Player>("Ball");
        generator = &Spawn<ObstacleGenerator>("ObstacleGenerator");
    }

    std::vector<Group> Made() const {
        std::vector<Group> out;
        for (host::GameObject* root : engine->Roots()) {
            // Groups are told apart from other roots by a two-character name starting with G, so
            // new test groups must keep to that pattern.
            if (root->Name().size() == 2 && root->Name()[0] == 'G') {
                out.push_back({root->Name(), root->GetTransform().Position()});
                // The prefabs are authored with a turn of 90 degrees, so this fails if a group
                // keeps its own rotation.
                EXPECT_EQ(root->GetTransform().Rotation(), host::IdentityQuat()) << root->Name();
            }
        }
        return out;
    }
    void BallAt(float z) {
        ball->SetPositionZ(z);
        // The generator looks at the ball during a frame, so moving the ball alone would make
        // nothing.
        Frames(1);
    }

    testsupport::TempAssets assets;
    std::vector<const host::Template*> groups;
    Quarro::Player* ball = nullptr;
    ObstacleGenerator* generator = nullptr;
};

TEST_F(ObstacleGeneratorTest, GroupsStandOneSpacingApartAndComeOneSpacingOfBallTravelApart) {
    ResetAtLevel(0);
    EXPECT_EQ(Made(), (std::vector<Group>{{"G0", {0, 0, 40}}}));

    BallAt(29.9f);
    EXPECT_EQ(Made().size(), 1u);
    BallAt(30.5f);  // at least 30 past the ball's reset position
    EXPECT_EQ(Made(), (std::vector<Group>{{"G0", {0, 0, 40}}, {"G1", {0, 0, 70}}}));
    BallAt(60.4f);  // the next threshold is 30.5 + 30
    EXPECT_EQ(Made().size(), 2u);
    // 60.5 and 30.5 are both exact in binary floating point, so the difference is exactly 30 and
    // rounding cannot decide the result.
    BallAt(60.5f);  // reached exactly: greater or equal
    EXPECT_EQ(Made(), (std::vector<Group>{{"G0", {0, 0, 40}}, {"G1", {0, 0, 70}}, {"G2", {0, 0, 100}}}));

    // Each step is more than one spacing, yet the three groups are used up and nothing may be
    // added.
    for (float z : {91.0f, 200.0f, 5000.0f}) BallAt(z);
    EXPECT_EQ(Made().size(), 3u);
    EXPECT_FALSE(generator->IsNeedGeneration());
    EXPECT_EQ(Quarro::LevelsManager::GetLevelLength(), 130);
}

TEST_F(ObstacleGeneratorTest, EveryResetRemovesTheGroupsAndStartsAgainFromTheFirst) {
    ResetAtLevel(0);
    BallAt(35.0f);
    // The reset made the first group and 35 is past the threshold of 30, so the index now points
    // at the third.
    ASSERT_EQ(generator->generationIndex, 2);
    // These groups have no holder; they go at the reset all the same, so none piles up over attempts.
    Events::GamePreReset.Call();
    // Removal is checked after a frame, with the ball still at 35; that frame must not bring a new
    // group either.
    Frames(1);
    EXPECT_TRUE(Made().empty());
    // Has to come before GamePostReset, which records the ball's position as playerLastPosition.
    ball->SetPositionZ(0.0f);
    Events::GamePostReset.Call();
    EXPECT_EQ(Made(), (std::vector<Group>{{"G0", {0, 0, 40}}}));
    EXPECT_EQ(generator->generationIndex, 1);
    // The place of the next group: 40 + 30.
    EXPECT_EQ(generator->generationPosition, 70);
    EXPECT_EQ(generator->playerLastPosition, 0.0f);
}

TEST_F(ObstacleGeneratorTest, ALevelWithoutGroupsMakesNone) {
    ResetAtLevel(1);
    BallAt(100.0f);
    EXPECT_TRUE(Made().empty());
    EXPECT_EQ(Quarro::LevelsManager::GetLevelLength(), 40);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0);
}

TEST_F(ObstacleGeneratorTest, ARandomLevelPlaysItsStoredComposition) {
    Spawn<::RandomGenerator>("RandomGenerator", [&](::RandomGenerator& r) { r.allLevelInfo = groups; });
    // Positions in the generator's pool: G2 comes first, then G0.
    store->SetString("5LvlObstacles", "2,0");
    ResetAtLevel(5);
    BallAt(30.0f);
    BallAt(60.0f);
    // A third spacing of travel, but the composition has only two groups, so the length stays 40 +
    // 2 * 30 = 100.
    BallAt(90.0f);
    EXPECT_EQ(Made(), (std::vector<Group>{{"G2", {0, 0, 40}}, {"G0", {0, 0, 70}}}));
    EXPECT_EQ(Quarro::LevelsManager::GetLevelLength(), 100);
}

}  // namespace
}  // namespace gametest
