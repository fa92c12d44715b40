// A group spawning its pooled obstacles: 30 in its first frame and the rest in the next, placed at the
// group's position plus the authored offsets, and handed back in the right order at a reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "framework/pool/pools_manager.h"
#include "game/flow/world_fixture.h"
#include "game/generation/obstacle_factory.h"
#include "game/generation/obstacle_kinds.h"
#include "game/generation/obstacles_holder.h"
#include "game/hole/obstacle.h"
#include "track_assets.h"

namespace gametest {
namespace {

using Quarro::ObstacleCube;
using Quarro::ObstaclesHolder;
using Quarro::ObstacleType;
using Tessel::Events;
using Tessel::Pool::PoolableElement;
using Tessel::Pool::PoolsManager;

// Given to WriteGroup as an extra component. A group that has it carries its obstacles as
// children, which matters when the group is destroyed.
const std::string kTurning = R"({"type": "RotatableHolder", "rotationSpeed": 90})";

// Writes the obstacle and group prefabs, sets up the pools and lets the tests follow a group frame
// by frame through the pool's active and waiting lists.
class SpawningTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        WriteObstaclePrefabs(assets);
        // Exactly one batch, one obstacle more than a batch, and far more than a batch.
        for (int n : {30, 31, 100}) WriteGroup(assets, "cubes" + std::to_string(n), 0, n);
        WriteGroup(assets, "turning31", 0, 31, kTurning);
        PoolsManager::Setup();
    }

    // A group made as the obstacle generator makes it; its spawning starts in the next frame.
    ObstaclesHolder& MakeGroup(const std::string& name, host::Vec3 position = {0, 0, 40}) {
        host::GameObject& group =
            host::Resources::Instantiate(host::Resources::LoadTemplate("prefabs/groups/" + name + ".json"));
        // Positioned before the first frame, because the obstacles are placed from the group's
        // position once spawning starts.
        group.GetTransform().SetPosition(position);
        auto* holder = group.GetComponent<ObstaclesHolder>();
        // Connected before any frame has run, so a group that finishes in its first frame is
        // counted too.
        holder->onObstaclesSpawnFinished.Connect([this] { ++finished; });
        return *holder;
    }
    std::vector<ObstacleCube*> Out() const { return PoolsManager::GetActiveElements<ObstacleCube>(); }
    // A reference to the pool's live list, in the order the elements were handed back. It changes
    // with later retrievals and returns.
    const std::vector<PoolableElement*>& Waiting() const {
        return PoolsManager::Pools().at(typeid(ObstacleCube)).inactiveElements;
    }

    testsupport::TempAssets assets;
    int finished = 0;
};

// The number of obstacles a group holds and how many of them must be out after one frame.
struct SpawnCase {
    int count;
    std::size_t firstFrame;
};

class SpawnFrames : public SpawningTest, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnFrames, ThirtyComeInTheFirstFrameAndTheRestInTheNext) {
    const SpawnCase& c = GetParam();
    MakeGroup("cubes" + std::to_string(c.count));
    EXPECT_TRUE(Out().empty());
    Frames(1);
    EXPECT_EQ(Out().size(), c.firstFrame);
    // Only the group of 30 is complete after one frame. For 100 the count goes from 30 to 100 in
    // the second frame, and the finish is signalled then.
    EXPECT_EQ(finished, c.firstFrame == static_cast<std::size_t>(c.count) ? 1 : 0);
    Frames(1);
    EXPECT_EQ(Out().size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(finished, 1);
    // Later frames must neither add obstacles nor signal the finish again.
    Frames(3);
    EXPECT_EQ(Out().size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Groups, SpawnFrames,
                         ::testing::Values(SpawnCase{30, 30}, SpawnCase{31, 30}, SpawnCase{100, 30}),
                         [](const auto& info) { return std::to_string(info.param.count); });

TEST_F(SpawningTest, ObstaclesStandAtTheGroupPlusTheirOffsetWhateverTheGroupsRotationAndScale) {
    ObstaclesHolder& holder = MakeGroup("cubes31", {2, 0, 50});
    // Both are set before spawning starts, so they would show in the result if the offsets went
    // through the group's full transform. Obstacle 1 has to stand at (3, 0.45, 50), neither turned
    // around the group nor three times as far away.
    holder.GetTransform().SetLocalRotation(host::EulerToQuat({0, 90, 0}));
    holder.GetTransform().SetLocalScale(host::Vec3(3.0f));
    std::vector<host::Transform*> spawned;
    holder.onObstacleSpawned.Connect([&](host::Transform& t) { spawned.push_back(&t); });
    Frames(2);

    ASSERT_EQ(spawned.size(), 31u);
    // A plain group leaves its obstacles under the pool's holder, so the group's scale of 3 does
    // not reach them and they keep their own 0.9.
    const host::Transform& holderOfPool =
        PoolsManager::Pools().at(typeid(ObstacleCube)).holder->GetTransform();
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        const host::Vec3 p = spawned[i]->Position();
        EXPECT_NEAR(p.x, 2.0f + static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(p.y, 0.45f, 1e-4f);
        EXPECT_NEAR(p.z, 50.0f, 1e-4f);
        // The authored turn is i degrees, at most 30, so the angle read back does not wrap around.
        EXPECT_NEAR(spawned[i]->LocalEulerAngles().y, static_cast<float>(i), 1e-3f);
        EXPECT_EQ(spawned[i]->Parent(), &holderOfPool);
        EXPECT_EQ(spawned[i]->LocalScale(), host::Vec3(0.9f));
    }
}

TEST_F(SpawningTest, AResetHandsBackTheLateObstaclesThenTheGroupThenTheFirstThirty) {
    // A turning group holds its obstacles as children: they must all be back in the pool before the
    // group itself goes at the end of the frame.
    ObstaclesHolder& holder = MakeGroup("turning31");
    // Handles instead of pointers, because the question at the end is whether these objects
    // survived the group, and a plain pointer could not answer it.
    std::vector<host::Handle<ObstacleCube>> spawned;
    holder.onObstacleSpawned.Connect(
        [&](host::Transform& t) { spawned.emplace_back(t.Object().GetComponent<ObstacleCube>()); });
    Frames(2);
    ASSERT_EQ(spawned.size(), 31u);
    // Taken now because the holder reference may not be used once the next frame has destroyed the
    // group.
    const host::Handle<ObstaclesHolder> group(&holder);

    // Obstacles 0 to 29 subscribed in the first frame, the group after them and obstacle 30 in the
    // second frame. The call runs backwards through that order.
    Events::GamePreReset.Call();
    // Newest subscriber first: obstacle 30, the group, then 29 down to 0.
    std::vector<PoolableElement*> expected{spawned[30].Get()};
    for (int i = 29; i >= 0; --i) expected.push_back(spawned[static_cast<std::size_t>(i)].Get());
    EXPECT_EQ(Waiting(), expected);
    // The group is only marked during the event; the following frame removes it.
    EXPECT_TRUE(holder.Object().DestroyPending());

    Frames(1);
    EXPECT_FALSE(group.Alive());
    // Had an obstacle still been a child of the group, it would have been destroyed along with it.
    for (const auto& cube : spawned) {
        ASSERT_TRUE(cube.Alive());
        EXPECT_FALSE(cube->Object().ActiveSelf());
    }
    EXPECT_TRUE(Out().empty());
}

class ResetWhileSpawning : public SpawningTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ResetWhileSpawning, PlacesNoObstacleAfterTheReset) {
    MakeGroup(GetParam());
    Frames(1);
    // Makes sure that one obstacle is still to come, since otherwise the reset would not interrupt
    // anything.
    ASSERT_EQ(Out().size(), 30u);
    Events::GamePreReset.Call();  // between the group's two spawning frames
    // Gives the interrupted spawning several chances to go on by mistake.
    Frames(3);
    EXPECT_TRUE(Out().empty()) << "obstacles placed into the next attempt, with no reset to take them back";
    // Just the 30 that had been out: the last obstacle was never taken from the pool.
    EXPECT_EQ(Waiting().size(), 30u);
    for (PoolableElement* e : Waiting()) EXPECT_FALSE(e->Object().DestroyPending());
    // The pool still works: every element it hands out is alive.
    for (int i = 0; i < 31; ++i)
        EXPECT_TRUE(PoolsManager::RetrieveElement<ObstacleCube>()->Object().ActiveSelf());
    // Hands back the 31 obstacles just retrieved, one more than were waiting, before tear-down
    // compares the subscriber counts.
    Events::GamePreReset.Call();
}

// The plain group leaves its obstacles with the pool while the turning one holds them as children,
// so the reset has different work to do in each.
INSTANTIATE_TEST_SUITE_P(Groups, ResetWhileSpawning, ::testing::Values("cubes31", "turning31"));

TEST_F(SpawningTest, TheFactoryHandsOutEachTypesOwnKindAndRefusesOthers) {
    // The authored content's type numbers mean these classes.
    const std::vector<std::string_view> byType = {
        "ObstacleCube",      "ObstacleCylinder", "ObstacleCrystal",  "ObstaclePrism",
        "ObstacleSmallCube", "ObstacleSmallPin", "ObstacleBigPrism", "ObstacleSmallCrystal"};
    std::size_t kinds = 0;
    Quarro::ForEachObstacleKind([&](const auto& kind) {
        using Kind = typename std::decay_t<decltype(kind)>::Class;
        Quarro::Obstacle* o = Quarro::ObstacleFactory::GetObstacle(kind.type);
        // Inside the lambda a failed ASSERT leaves only this kind's call, and it keeps the null
        // pointer from being read below.
        ASSERT_NE(o, nullptr);
        // typeid of the dereferenced pointer gives the object's actual class, so an obstacle from
        // another kind's pool would be noticed.
        EXPECT_EQ(std::type_index(typeid(*o)), std::type_index(typeid(Kind))) << kind.name;
        EXPECT_EQ(host::ComponentRegistry::NameOf(*o), kind.name);
        EXPECT_TRUE(o->Object().ActiveSelf());
        EXPECT_EQ(o->Object().Layer(), 11);
        ASSERT_LT(kinds, byType.size());
        EXPECT_EQ(kind.name, byType[kinds]);
        // Checks that the kinds are visited in the order of their type numbers, starting at 0, and
        // then moves on to the next name.
        EXPECT_EQ(static_cast<std::size_t>(kind.type), kinds++);
    });
    EXPECT_EQ(kinds, byType.size());
    // Compared after the refused calls, to show that they neither took nor created an element.
    const auto before = PoolsManager::PoolSizes();
    // The valid types run from 0 to 7, so these are the values just outside either end.
    for (int bad : {8, -1}) {
        EXPECT_THROW(Quarro::ObstacleFactory::GetObstacle(static_cast<ObstacleType>(bad)),
                     Quarro::NotSupportedException);
    }
    EXPECT_EQ(PoolsManager::PoolSizes(), before);
    Events::GamePreReset.Call();
}

TEST_F(SpawningTest, AGroupTemplateWithAnUnknownTypeOrUnmatchedRotationsDoesNotLoad) {
    assets.Write(
        "prefabs/groups/bad_type.json",
        R"({"components": [{"type": "ObstaclesHolder", "obstaclesType": 8, "positions": [], "rotations": []}]})");
    // One position without a matching rotation; the type is valid, so only the list lengths are at
    // odds.
    assets.Write("prefabs/groups/bad_rotations.json", R"({"components": [{"type": "ObstaclesHolder",
        "obstaclesType": 0, "positions": [[0, 0, 0]], "rotations": []}]})");
    for (const auto& [file, field] :
         {std::pair{"prefabs/groups/bad_type.json", "components[0].obstaclesType"},
          std::pair{"prefabs/groups/bad_rotations.json", "components[0].rotations"}}) {
        try {
            // Loading and instantiating share the try block, so the error may come from either
            // step.
            host::Resources::Instantiate(host::Resources::LoadTemplate(file));
            // Unlike FAIL, this does not leave the test, so the second file is still tried after
            // the first has loaded.
            ADD_FAILURE() << file << " loaded";
        } catch (const host::AssetError& e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(e.Field(), field);
        }
    }
}

}  // namespace
}  // namespace gametest
