// The finish line stands at the level length after every reset; the ball's clean-up trigger takes back
// pooled obstacles tagged "Obstacle" and nothing else.
#include <gtest/gtest.h>

#include "framework/pool/pools_manager.h"
#include "game/flow/world_fixture.h"
#include "game/generation/cleaner_controller.h"
#include "game/generation/finish_generator.h"
#include "game/hole/non_poolable_obstacle.h"
#include "game/hole/obstacle.h"
#include "host/physics/box_collider.h"
#include "host/physics/rigidbody.h"
#include "track_assets.h"

namespace gametest {
namespace {

using Quarro::ObstacleCube;
using Tessel::Events;
using Tessel::Pool::PoolsManager;

// Checks what becomes of track objects as play goes on: a finish line reused over resets, and
// obstacles removed by the cleaner. FinishTest spawns the levels manager and the finish generator,
// resets at two levels and reads the transform of one and the same finish object. CleanupTest
// mostly hands colliders straight to OnTriggerEnter, then reads the pool's active list or the
// pending destruction; its last test lets physics report the contact. Both fixtures write their
// prefabs first, since templates are loaded from those files.
class FinishTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        assets.Write("prefabs/finish.json", R"({"name": "Finish", "scale": [10, 1, 2]})");
        settings.startObstaclesPosition = 40;
        settings.distanceBetweenObstacles = 30;
        // Null entries are enough because no obstacle generator is spawned here. The list sizes
        // give lengths of 40 + 3 * 30 = 130 and 40 + 1 * 30 = 70.
        settings.levels[0].obstaclesTemplates.assign(3, nullptr);  // only their number matters here
        settings.levels[1].obstaclesTemplates.assign(1, nullptr);
        Spawn<Quarro::LevelsManager>("LevelsManager");
        Spawn<Quarro::FinishGenerator>("FinishGenerator", [](Quarro::FinishGenerator& f) {
            // Set in the spawn callback, as the finish is expected to exist before the first
            // reset.
            f.finishTemplate = &host::Resources::LoadTemplate("prefabs/finish.json");
        });
    }
    int FinishCount() const {
        int n = 0;
        // Looks at root objects only, so a finish parented under another object would not be
        // counted.
        for (host::GameObject* root : engine->Roots()) n += root->Name() == "Finish" ? 1 : 0;
        return n;
    }
    testsupport::TempAssets assets;
};

TEST_F(FinishTest, OneFinishIsMadeAtCreationAndMovedToEachResetsLevelLength) {
    EXPECT_EQ(FinishCount(), 1);
    host::GameObject* finish = engine->Find("Finish");
    ASSERT_NE(finish, nullptr);

    ResetAtLevel(0);
    EXPECT_EQ(finish->GetTransform().Position(), host::Vec3(0, 0, 130));
    ResetAtLevel(1);
    // Read through the pointer found before the first reset, so a finish destroyed and made anew
    // would not pass for a moved one.
    EXPECT_EQ(finish->GetTransform().Position(), host::Vec3(0, 0, 70));
    EXPECT_EQ(finish->GetTransform().LocalScale(), host::Vec3(10, 1, 2));
    EXPECT_EQ(FinishCount(), 1);
}

class CleanupTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        WriteObstaclePrefabs(assets);
        // The pools are built from the prefabs, so the files must be written before this call.
        PoolsManager::Setup();
        cleaner = &Spawn<CleanerController>("Cleaner");
    }
    host::BoxCollider& ColliderOf(host::Component& c) {
        // Pooled obstacles bring a box from their prefab; hand-placed ones get one here on first
        // use.
        auto* box = c.Object().GetComponent<host::BoxCollider>();
        return box ? *box : c.Object().AddComponent<host::BoxCollider>();
    }
    bool IsOut(ObstacleCube* cube) {
        // Asks the pool rather than the object's active flag, and compares addresses only.
        const auto active = PoolsManager::GetActiveElements<ObstacleCube>();
        return std::find(active.begin(), active.end(), cube) != active.end();
    }

    testsupport::TempAssets assets;
    CleanerController* cleaner = nullptr;
};

TEST_F(CleanupTest, OnlyObstaclesTaggedObstacleAreCleared) {
    ObstacleCube* tagged = PoolsManager::RetrieveElement<ObstacleCube>();
    ObstacleCube* untagged = PoolsManager::RetrieveElement<ObstacleCube>();
    // The prefab tags each pooled obstacle "Obstacle", so this one has to lose the tag by hand.
    untagged->Object().SetTag("Untagged");
    auto& handPlacedUntagged = Spawn<Quarro::NonPoolableObstacle>("HandPlacedUntagged");
    handPlacedUntagged.Object().SetTag("Untagged");
    auto& scenery = Make("Rock");
    // The reverse case: the right tag on an object that has no obstacle component.
    scenery.SetTag("Obstacle");
    auto& rockCollider = scenery.AddComponent<host::BoxCollider>();

    // Each of these three contacts lacks one condition: the first two lack the tag, the rock lacks
    // an obstacle component. None may be removed.
    cleaner->OnTriggerEnter(ColliderOf(*untagged));
    cleaner->OnTriggerEnter(ColliderOf(handPlacedUntagged));
    cleaner->OnTriggerEnter(rockCollider);
    EXPECT_TRUE(IsOut(untagged));
    EXPECT_TRUE(IsOut(tagged));
    EXPECT_FALSE(handPlacedUntagged.Object().DestroyPending());
    EXPECT_FALSE(scenery.DestroyPending());

    cleaner->OnTriggerEnter(ColliderOf(*tagged));
    // A pooled obstacle goes back to its pool and is switched off, where a hand-placed one is
    // destroyed.
    EXPECT_FALSE(IsOut(tagged));
    EXPECT_FALSE(tagged->Object().ActiveSelf());
}

// A ball resuming inside a hand-placed obstacle after a continue would roll through it, as the contact
// never starts again: the clean-up takes it away too.
TEST_F(CleanupTest, HandPlacedObstaclesTouchingTheCleanUpAreDestroyed) {
    auto& handPlaced = Spawn<Quarro::NonPoolableObstacle>("HandPlaced");
    handPlaced.Object().SetTag("Obstacle");
    cleaner->OnTriggerEnter(ColliderOf(handPlaced));
    // Destruction is only pending at this point, so the reference can still be read.
    EXPECT_TRUE(handPlaced.Object().DestroyPending());
}

TEST_F(CleanupTest, TheCleanerVolumeSweepsStandingObstaclesInPhysics) {
    UsePhysics();
    // The ball's clean-up object: a kinematic trigger on its layer.
    host::GameObject& volume = Make("CleanerVolume");
    volume.SetLayer(host::Layers::NameToLayer("Cleaner"));
    volume.AddComponent<host::Rigidbody>().SetIsKinematic(true);
    auto& box = volume.AddComponent<host::BoxCollider>();
    // Centred on the origin, the box reaches from -4 to 4 in z: the obstacle at z 2 overlaps it,
    // the one at z 20 is far outside.
    box.SetSize({10, 3, 8});
    box.SetIsTrigger(true);
    volume.AddComponent<CleanerController>();

    ObstacleCube* inside = PoolsManager::RetrieveElement<ObstacleCube>();
    inside->SetPosition({1, 0.45f, 2});
    ObstacleCube* outside = PoolsManager::RetrieveElement<ObstacleCube>();
    outside->SetPosition({1, 0.45f, 20});
    // OnTriggerEnter is not called by hand here; the contact has to come from the physics steps
    // run during these frames.
    Frames(3);
    EXPECT_FALSE(IsOut(inside));
    EXPECT_TRUE(IsOut(outside));
}

}  // namespace
}  // namespace gametest
