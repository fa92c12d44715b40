// Obstacles: standing, swallowed (kinematic, under the trigger, sinking for 0.2 s, back to the pool),
// passed by 20 units or reset; hand-placed ones destroy themselves instead; the magnet's fixed pull.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/pool/pools_manager.h"
#include "game/ball/player.h"
#include "game/flow/world_fixture.h"
#include "game/generation/track_assets.h"
#include "game/hole/hole_layer_changer.h"
#include "game/hole/magnet.h"
#include "game/hole/non_poolable_obstacle.h"
#include "game/hole/obstacle.h"
#include "host/physics/box_collider.h"
#include "host/physics/cylinder_collider.h"
#include "host/physics/rigidbody.h"

namespace gametest {
namespace {

using host::Vec3;
using Quarro::HoleLayerChanger;
using Quarro::ObstacleCube;
using Tessel::Events;
using Tessel::Pool::PoolsManager;

// Compares by absolute distance, for positions and scales that went through parenting or a timed
// movement and so carry rounding errors.
MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-4f;
}

class ObstacleTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        WriteObstaclePrefabs(assets);
        // The crate is authored as a kinematic trigger, the opposite of how a standing obstacle
        // must behave, so the checks for a solid, non-kinematic crate prove that its component
        // changes both settings.
        assets.Write("prefabs/groups/hand.json",
                     R"({"name": "Hand", "children": [{"name": "Crate", "tag": "Obstacle",
            "position": [0, 0.45, 50], "components": [{"type": "NonPoolableObstacle"},
            {"type": "BoxCollider", "isTrigger": true}, {"type": "Rigidbody", "isKinematic": true}]}]})");
        PoolsManager::Setup();
        ball = &Spawn<Quarro::Player>("Ball");
        changer = &Spawn<HoleLayerChanger>("HoleLayerChanger");
        // Swallow tests state their positions relative to this point: a cube at z 28 is at local z
        // -2 once it hangs under the changer.
        changer->GetTransform().SetPosition({0, 0, 30});
    }

    // Takes a cube from the pool and places it in world space. The pool may hand out an instance
    // used before, so tests compare pointers to tell whether they got the same one.
    ObstacleCube* Cube(Vec3 at) {
        ObstacleCube* cube = PoolsManager::RetrieveElement<ObstacleCube>();
        cube->SetPosition(at);
        return cube;
    }
    // A cube is out from the moment the pool hands it over until it is returned. The search
    // compares addresses, so another active cube does not count.
    bool IsOut(ObstacleCube* cube) const {
        const auto out = PoolsManager::GetActiveElements<ObstacleCube>();
        return std::find(out.begin(), out.end(), cube) != out.end();
    }
    host::Collider& ColliderOf(host::Component& c) const {
        return *c.Object().GetComponent<host::Collider>();
    }
    host::Rigidbody& BodyOf(host::Component& c) const { return *c.Object().GetComponent<host::Rigidbody>(); }
    // Each call builds a new group from the template and returns the crate inside it, not the
    // group. The reference dangles once the crate is destroyed, so tests that outlive it ask a
    // Handle instead.
    Quarro::NonPoolableObstacle& HandPlaced() {
        host::GameObject& group =
            host::Resources::Instantiate(host::Resources::LoadTemplate("prefabs/groups/hand.json"));
        return *group.GetComponentInChildren<Quarro::NonPoolableObstacle>();
    }

    testsupport::TempAssets assets;
    Quarro::Player* ball = nullptr;
    HoleLayerChanger* changer = nullptr;
};

TEST_F(ObstacleTest, AnObstacleLeavesPlayOnlyWhenTheBallIsStrictlyTwentyPastIt) {
    ObstacleCube* cube = Cube({0, 0.45f, 50});
    auto& crate = HandPlaced();
    const host::Handle<Quarro::NonPoolableObstacle> crateHandle(&crate);
    // Ball at 70 minus obstacle at 50 is exactly 20, which must not yet count as passed; 70.01
    // does.
    ball->SetPositionZ(70.0f);
    Frames(1);
    EXPECT_TRUE(IsOut(cube));
    EXPECT_TRUE(crateHandle.Alive());
    ball->SetPositionZ(70.01f);
    Frames(1);
    EXPECT_FALSE(IsOut(cube));
    EXPECT_FALSE(crateHandle.Alive());
}

TEST_F(ObstacleTest, AnObstacleInATurnedGroupLeavesPlayByWhereItIsNotByItsOffset) {
    auto& crate = HandPlaced();  // 50 ahead of its group
    auto& group = crate.GetTransform().Parent()->Object().GetTransform();
    group.SetPosition({0, 0, 100});
    // Taking the local offset of 50 for the position would remove the crate at ball z 119.9
    // already, and adding it to the group's 100 would keep the crate until 170. Only the world
    // position gives the limit of 120 tested below.
    group.SetRotation(
        host::EulerToQuat({0, 90, 0}));  // the offset now points sideways: the crate is at z 100
    ObstacleCube* cube = Cube({0, 0, 0});
    cube->GetTransform().SetParent(&group, false);
    cube->SetLocalPosition({0, 0.45f, -50});  // pooled, put under the group: also at z 100
    const host::Handle<Quarro::NonPoolableObstacle> crateHandle(&crate);
    ball->SetPositionZ(119.9f);
    Frames(1);
    EXPECT_TRUE(crateHandle.Alive());
    EXPECT_TRUE(IsOut(cube));
    ball->SetPositionZ(120.1f);
    Frames(1);
    EXPECT_FALSE(crateHandle.Alive());
    EXPECT_FALSE(IsOut(cube));
}

TEST_F(ObstacleTest, ASwallowedObstacleSinksToItsMirroredOffsetInAFifthOfASecondThenGoesBack) {
    ObstacleCube* cube = Cube({1, 0.5f, 28});  // (1, 0.5, -2) from the trigger
    EventTrace trace;
    // The trigger callback is called by hand, so the swallow starts at a known moment and without
    // the physics simulation.
    changer->OnTriggerEnter(ColliderOf(*cube));
    EXPECT_EQ(EventTrace::Count("ObstacleHitLayerChanger"), 1);
    EXPECT_TRUE(BodyOf(*cube).IsKinematic());
    EXPECT_EQ(cube->GetTransform().Parent(), &changer->GetTransform());
    // Layer 12 marks a swallowed obstacle; a standing one is on layer 11.
    EXPECT_EQ(cube->Object().Layer(), 12);
    // The cube keeps its place in the world when it is hung under the changer: (1, 0.5, 28) less
    // (0, 0, 30). The sink therefore starts without a jump.
    EXPECT_THAT(cube->GetLocalPosition(), Near(Vec3(1, 0.5f, -2)));

    Frames(11);  // 0.18 s
    EXPECT_TRUE(IsOut(cube));
    EXPECT_LT(cube->GetLocalPositionY(), 0.5f);
    Frames(2);  // past 0.2 s
    EXPECT_FALSE(IsOut(cube));
    EXPECT_FALSE(cube->Object().ActiveSelf());
    // The pool keeps local values: the end point of the sink, not the trigger's centre.
    EXPECT_THAT(cube->GetLocalPosition(), Near(Vec3(-1, -5, 2)));
    // Sinking and going back to the pool must not announce the swallow a second time.
    EXPECT_EQ(EventTrace::Count("ObstacleHitLayerChanger"), 1);
}

TEST_F(ObstacleTest, AResetDuringTheSinkReturnsItAtOnceAndLeavesNoLateReturn) {
    ObstacleCube* cube = Cube({1, 0.5f, 28});
    changer->OnTriggerEnter(ColliderOf(*cube));
    Frames(5);
    Events::GamePreReset.Call();
    // No frame runs between the reset and this check, so the return has to happen inside the event
    // call itself.
    EXPECT_FALSE(IsOut(cube));
    // Handed out again at once (it is the only one waiting), it must stay out after the sink's time.
    ASSERT_EQ(PoolsManager::RetrieveElement<ObstacleCube>(), cube);
    // Half a second is well past what was left of the 0.2 s sink. A sink still running from before
    // the reset would send the cube back while its new user holds it.
    Frames(30);
    EXPECT_TRUE(IsOut(cube));
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning), 0);
    Events::GamePreReset.Call();
}

TEST_F(ObstacleTest, AnObstacleHandedOutAgainStandsFreshWhateverHappenedToIt) {
    // The cube hangs under a parent scaled by 2 during the sink, which would show in its local
    // scale afterwards if handing it out did not set the 0.9 again.
    changer->GetTransform().SetLocalScale(Vec3(2.0f));
    ObstacleCube* cube = Cube({1, 0.5f, 28});
    // Rotation and both velocities are disturbed before the swallow, so that each fresh value
    // checked below has something to undo.
    cube->GetTransform().SetRotation(host::EulerToQuat({10, 20, 30}));
    BodyOf(*cube).SetVelocity({3, 0, 1});
    BodyOf(*cube).SetAngularVelocity({0, 2, 0});
    changer->OnTriggerEnter(ColliderOf(*cube));
    Frames(20);
    ASSERT_FALSE(IsOut(cube));

    // This has to be the same instance, or the checks that follow would say nothing about cleaning
    // up a used cube.
    ASSERT_EQ(PoolsManager::RetrieveElement<ObstacleCube>(), cube);
    EXPECT_EQ(cube->Object().Layer(), 11);
    EXPECT_THAT(cube->GetTransform().LocalScale(), Near(Vec3(0.9f)));
    EXPECT_EQ(cube->GetTransform().Rotation(), host::IdentityQuat());
    EXPECT_FALSE(BodyOf(*cube).IsKinematic());
    EXPECT_EQ(BodyOf(*cube).Velocity(), Vec3(0));
    EXPECT_EQ(BodyOf(*cube).AngularVelocity(), Vec3(0));
    EXPECT_FALSE(ColliderOf(*cube).IsTrigger());
    Events::GamePreReset.Call();
}

// The event is sent for whatever enters the trigger, while hanging under the changer and changing
// layer are kept for obstacles. Listeners therefore can't take the event as proof that an obstacle
// was swallowed.
TEST_F(ObstacleTest, SomethingThatIsNoObstacleIsAnnouncedAndLeftAlone) {
    host::GameObject& leaf = Make("Leaf");
    leaf.GetTransform().SetPosition({0, 0, 30});
    auto& collider = leaf.AddComponent<host::BoxCollider>();
    EventTrace trace;
    changer->OnTriggerEnter(collider);
    EXPECT_EQ(EventTrace::Count("ObstacleHitLayerChanger"), 1);
    EXPECT_EQ(leaf.GetTransform().Parent(), nullptr);
    EXPECT_EQ(leaf.Layer(), 0);
}

TEST_F(ObstacleTest, AHandPlacedObstacleStandsSolidAndIsDestroyedBySwallowOrReset) {
    auto& crate = HandPlaced();
    EXPECT_EQ(crate.Object().Layer(), 11);
    EXPECT_FALSE(BodyOf(crate).IsKinematic());
    EXPECT_FALSE(ColliderOf(crate).IsTrigger());
    const host::Handle<Quarro::NonPoolableObstacle> handle(&crate);

    // Relative to the changer this is (-1, 0.5, 1), so the sink is headed for the mirrored (1, -5,
    // -1), which it must not have reached after 11 frames.
    crate.SetPosition({-1, 0.5f, 31});
    changer->OnTriggerEnter(ColliderOf(crate));
    EXPECT_TRUE(BodyOf(crate).IsKinematic());
    EXPECT_EQ(crate.GetTransform().Parent(), &changer->GetTransform());
    EXPECT_EQ(crate.Object().Layer(), 12);
    Frames(11);
    EXPECT_TRUE(handle.Alive());
    EXPECT_THAT(crate.GetLocalPosition(), ::testing::Not(Near(Vec3(1, -5, -1))));
    // Thirteen frames are about 0.217 s, just past the sink; from here on the crate may only be
    // asked about through its handle.
    Frames(2);
    EXPECT_FALSE(handle.Alive());

    auto& second = HandPlaced();
    const host::Handle<Quarro::NonPoolableObstacle> secondHandle(&second);
    changer->OnTriggerEnter(ColliderOf(second));
    Frames(3);
    Events::GamePreReset.Call();  // mid-sink: destroyed once, at the end of this frame
    Frames(1);
    EXPECT_FALSE(secondHandle.Alive());
    // These frames outlast the interrupted sink, so a second attempt to destroy the crate would
    // have its chance to log an error.
    Frames(20);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0);
}

TEST_F(ObstacleTest, AHandPlacedObstacleDestroyedWithItsGroupLeavesTheResetEvent) {
    const std::size_t before = Events::GamePreReset.SubscriberCount();
    auto& crate = HandPlaced();
    EXPECT_EQ(Events::GamePreReset.SubscriberCount(), before + 1);
    // The parent is destroyed, not the crate, so the crate gets no direct call. It must still
    // unsubscribe, or the next reset would reach an object that is gone.
    engine->Destroy(crate.GetTransform().Parent()->Object());
    Frames(1);
    EXPECT_EQ(Events::GamePreReset.SubscriberCount(), before);
}

class MagnetTest : public WorldTest {
  protected:
    // With gravity off and mass 2, any velocity a test reads comes from the magnet alone.
    host::Rigidbody& Body(const std::string& name, Vec3 at, bool kinematic = false) {
        host::GameObject& o = Make(name);
        o.GetTransform().SetPosition(at);
        auto& body = o.AddComponent<host::Rigidbody>();
        body.SetUseGravity(false);
        body.SetMass(2.0f);
        body.SetIsKinematic(kinematic);
        o.AddComponent<host::BoxCollider>();
        return body;
    }
};

TEST_F(MagnetTest, EveryBodyInsideIsPulledTowardTheCentreWithTheSameImpulse) {
    auto& magnet = Spawn<Quarro::Magnet>("Magnet", [](Quarro::Magnet& m) { m.magnetForce = 0.5f; });
    magnet.GetTransform().SetPosition({0, 0, 10});
    host::Rigidbody& near = Body("Near", {0.5f, 0, 10});
    host::Rigidbody& far = Body("Far", {0, 0, 13});
    // A body right at the centre has no direction to be pulled in; normalizing that zero distance
    // would put NaN into its velocity.
    host::Rigidbody& centred = Body("Centred", {0, 0, 10});
    host::Rigidbody& held = Body("Held", {1, 0, 10}, true);
    host::GameObject& ghost = Make("NoBody");
    auto& ghostCollider = ghost.AddComponent<host::BoxCollider>();

    // Each body gets one call and no frame runs, so the velocities show a single impulse that
    // nothing has added to or slowed down.
    for (host::Rigidbody* b : {&near, &far, &centred, &held}) {
        magnet.OnTriggerStay(*b->Object().GetComponent<host::Collider>());
    }
    // A collider without a rigidbody has nothing to push, and the magnet must pass over it.
    magnet.OnTriggerStay(ghostCollider);
    // Impulse 0.5 on mass 2: a quarter of a unit a second, whatever the distance.
    EXPECT_THAT(near.Velocity(), Near(Vec3(-0.25f, 0, 0)));
    EXPECT_THAT(far.Velocity(), Near(Vec3(0, 0, -0.25f)));
    EXPECT_EQ(centred.Velocity(), Vec3(0));
    EXPECT_EQ(held.Velocity(), Vec3(0));
}

TEST_F(ObstacleTest, TheTriggerSwallowsKinematicObstaclesOfATurningGroupInPhysics) {
    // From here the simulation itself has to report the overlap; the other swallow tests call the
    // callback directly.
    UsePhysics();
    // The scene's swallowing trigger: a kinematic body with a trigger cylinder on its layer.
    host::GameObject& trigger = Make("Swallow");
    trigger.SetLayer(9);
    trigger.GetTransform().SetPosition({0, 0, 10});
    trigger.AddComponent<host::Rigidbody>().SetIsKinematic(true);
    auto& cylinder = trigger.AddComponent<host::CylinderCollider>();
    cylinder.SetRadius(1.25f);
    cylinder.SetHeight(1.0f);
    cylinder.SetIsTrigger(true);
    auto& swallow = trigger.AddComponent<HoleLayerChanger>();

    ObstacleCube* cube = Cube({0.5f, 0.45f, 10});
    // Both bodies are kinematic now, as with an obstacle carried by a turning group, and the
    // trigger still has to notice the cube, which stands 0.5 from the axis of a cylinder of radius
    // 1.25.
    BodyOf(*cube).SetIsKinematic(true);
    Frames(3);
    EXPECT_EQ(cube->GetTransform().Parent(), &swallow.GetTransform());
    EXPECT_EQ(cube->Object().Layer(), 12);
    // Fifteen frames are 0.25 s, enough for the whole sink even if the swallow began only in the
    // last of the three frames before.
    Frames(15);
    EXPECT_FALSE(IsOut(cube));
}

}  // namespace
}  // namespace gametest
