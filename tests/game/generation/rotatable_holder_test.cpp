// Turning groups: they take their obstacles as kinematic children and start turning only once the last
// one is in place; a group without a holder turns its own bodies from the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "framework/pool/pools_manager.h"
#include "game/flow/world_fixture.h"
#include "game/generation/obstacles_holder.h"
#include "game/generation/rotatable_holder.h"
#include "game/hole/hole_layer_changer.h"
#include "game/hole/obstacle.h"
#include "host/physics/rigidbody.h"
#include "track_assets.h"

namespace gametest {
namespace {

using Quarro::ObstacleCube;
using Quarro::RotatableHolder;
using Tessel::Events;
using Tessel::Pool::PoolsManager;

// Builds turning groups from small JSON templates and follows them over frames of a sixtieth of a
// second. Make places a group at z 40, the fixture's frames let it collect its pooled obstacles
// and turn, and isReady tells whether turning has begun. Angles are checked through OffBy and
// through the world positions of children. The templates cover a group filled from the pools, one
// with plain bodies of its own, and one with an obstacle authored directly as its child.
class TurningTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        WriteObstaclePrefabs(assets);
        // A group takes in 30 obstacles a frame, so 31 is the smallest count that needs a second
        // frame and exposes a state in which the group is incomplete.
        WriteGroup(assets, "turning31", 0, 31, R"({"type": "RotatableHolder", "rotationSpeed": 90})");
        // Has no ObstaclesHolder, so there is nothing to wait for. The root and its child each
        // carry a body, and the negative speed tests turning the other way.
        assets.Write("prefabs/groups/plain_turning.json", R"({"name": "PlainTurning",
            "components": [{"type": "RotatableHolder", "rotationSpeed": -60}, {"type": "Rigidbody"}],
            "children": [{"name": "Block", "position": [2, 0, 0], "components": [{"type": "Rigidbody"}]}]})");
        assets.Write("prefabs/groups/turning_hand_placed.json", R"({"name": "TurningCrates",
            "components": [{"type": "RotatableHolder", "rotationSpeed": 90}],
            "children": [{"name": "Crate", "position": [2, 0.45, 0], "components": [{"type": "NonPoolableObstacle"},
                {"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]}]})");
        // Comes after all writes, because writing an asset forgets the templates loaded before it.
        PoolsManager::Setup();
    }
    // The named template must carry a RotatableHolder on its root, as the component pointer is
    // dereferenced unchecked. The move to z 40 happens before any frame runs, so pooled obstacles
    // are placed relative to the new position.
    RotatableHolder& Make(const std::string& name) {
        host::GameObject& g =
            host::Resources::Instantiate(host::Resources::LoadTemplate("prefabs/groups/" + name + ".json"));
        g.GetTransform().SetPosition({0, 0, 40});
        return *g.GetComponent<RotatableHolder>();
    }
    // Degrees between the group's rotation and a turn of `y` degrees about its vertical axis.
    static float OffBy(const RotatableHolder& r, float y) {
        // The dot product of two unit quaternions is the cosine of half the angle between them.
        // The absolute value is needed because q and -q describe the same rotation.
        const float d = std::abs(glm::dot(r.GetTransform().LocalRotation(), host::EulerToQuat({0, y, 0})));
        // Rounding can push the value slightly above 1, where acos gives no number, hence the cap.
        // For rotations 45 degrees apart the dot product is about 0.924, acos gives 22.5 degrees,
        // and doubling gives 45.
        return glm::degrees(2.0f * std::acos(std::min(d, 1.0f)));
    }

    testsupport::TempAssets assets;
};

TEST_F(TurningTest, AGroupTurnsOnlyAfterItsLastObstacleIsInPlace) {
    RotatableHolder& group = Make("turning31");
    EXPECT_FALSE(group.isReady);
    Frames(1);  // obstacles 0 to 29
    EXPECT_FALSE(group.isReady);
    EXPECT_EQ(group.GetTransform().ChildCount(), 30);
    for (ObstacleCube* cube : PoolsManager::GetActiveElements<ObstacleCube>()) {
        EXPECT_EQ(cube->GetTransform().Parent(), &group.GetTransform());
        EXPECT_TRUE(cube->Object().GetComponent<host::Rigidbody>()->IsKinematic());
    }
    Frames(1);  // obstacle 30, after this frame's turning step
    EXPECT_TRUE(group.isReady);
    EXPECT_EQ(group.GetTransform().ChildCount(), 31);
    // Exact equality is intended: the turning step of this frame ran while the group was still
    // incomplete, so not even a small angle may have been added.
    EXPECT_EQ(group.GetTransform().LocalRotation(), host::IdentityQuat());

    // Obstacle 1 keeps its world placement when it joins the group, then turns with it.
    const host::Transform& one = *group.GetTransform().Child(1);
    EXPECT_NEAR(one.Position().x, 1.0f, 1e-4f);
    Frames(30);  // half a second at 90 degrees a second
    EXPECT_LT(OffBy(group, 45.0f), 0.05f);
    EXPECT_NEAR(one.Position().x, std::cos(glm::radians(45.0f)), 1e-3f);
    // A positive turn about the vertical axis carries +x towards -z. From (1, 40), 45 degrees lead
    // to x = 0.707 and z = 40 - 0.707 = 39.293.
    EXPECT_NEAR(one.Position().z, 40.0f - std::sin(glm::radians(45.0f)), 1e-3f);
    Events::GamePreReset.Call();
}

TEST_F(TurningTest, AGroupWithoutAHolderMakesItsBodiesKinematicAndTurnsAtOnce) {
    RotatableHolder& group = Make("plain_turning");
    EXPECT_TRUE(group.isReady);
    // Visits the root's own body as well as the one on Block.
    for (host::Rigidbody* body : group.Object().GetComponentsInChildren<host::Rigidbody>(true)) {
        EXPECT_TRUE(body->IsKinematic()) << body->Object().Name();
    }
    // 15 frames are a quarter of a second, and -60 degrees a second make that -15 degrees.
    Frames(15);
    EXPECT_LT(OffBy(group, -15.0f), 0.05f);
}

TEST_F(TurningTest, HandPlacedObstaclesOfATurningGroupAreKinematicAndTurnWithIt) {
    // The one test here that runs with physics, so the crate must keep to its parent's turn while
    // bodies are being simulated.
    UsePhysics();
    RotatableHolder& group = Make("turning_hand_placed");
    const host::Transform& crate = *group.GetTransform().Child(0);
    Frames(60);  // a quarter turn: from (2, 0.45, 40) to (0, 0.45, 38)
    EXPECT_TRUE(crate.Object().GetComponent<host::Rigidbody>()->IsKinematic());
    EXPECT_NEAR(crate.Position().x, 0.0f, 0.02f);
    EXPECT_NEAR(crate.Position().z, 38.0f, 0.02f);
    Events::GamePreReset.Call();
}

TEST_F(TurningTest, ASwallowedObstacleLeavesTheGroupAndStopsTurningWithIt) {
    RotatableHolder& group = Make("turning31");
    // Two frames complete the group, so it holds all 31 children before one is taken away.
    Frames(2);
    auto& changer = Spawn<Quarro::HoleLayerChanger>("HoleLayerChanger");
    changer.GetTransform().SetPosition({0, 0, 40});
    // The pointer is fetched before the swallow; once the cube has left, the same child index
    // would name another obstacle.
    ObstacleCube* cube = group.GetTransform().Child(3)->Object().GetComponent<ObstacleCube>();
    cube->OnHitHoleLayerChanger(changer);
    EXPECT_EQ(cube->GetTransform().Parent(), &changer.GetTransform());
    EXPECT_EQ(group.GetTransform().ChildCount(), 30);
    // One more frame, in which the group must not take the cube back as its child.
    Frames(1);
    EXPECT_EQ(cube->GetTransform().Parent(), &changer.GetTransform());
    Events::GamePreReset.Call();
}

}  // namespace
}  // namespace gametest
