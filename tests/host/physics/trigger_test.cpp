/*
 * Checks what triggers report during the physics step: who gets an enter, who gets stays, and for
 * which collider. The tests build a scene through the fixture, hang a TriggerLog on the objects of
 * interest, run frames and then compare what was counted. Objects are moved by writing their
 * transforms between frames, so a change of overlap shows only in the frames that follow. Where a
 * test has to act from inside the step it sets onEnter or onStay on the log, and those lambdas
 * hold references to locals of the test.
 */
#include <gtest/gtest.h>

#include "alloc_counter.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using host::Collider;
using host::ForceMode;
using host::Rigidbody;

class TriggerTest : public PhysicsFixture {
  protected:
    // A hole-like trigger: a static trigger volume without a body.
    host::GameObject& MakeTrigger(const std::string& name, Vec3 position, int layer, float size = 2) {
        return MakeBox(name, position, Vec3(size), layer, Body::Static, true);
    }
};

class TriggerIntruderTest : public TriggerTest, public ::testing::WithParamInterface<Body> {};

TEST_P(TriggerIntruderTest, EnterOnceThenStayEveryStepThenEnterAgainAfterLeaving) {
    // The trigger spans -1 to 1 on x. The intruder, one unit wide, starts at 4.5 to 5.5 and is
    // clear of it; at 0.5 it spans 0 to 1 and lies inside.
    auto& trigger = MakeTrigger("trigger", {0, 0, 0}, HoleLayerChanger);
    auto& intruder = MakeBox("intruder", {5, 0, 0}, Vec3(1), ObstacleOutHole, GetParam());
    // A static box has no Rigidbody, hence the check. A dynamic one must not fall, or it would
    // drop out of the trigger during the 30 frames below.
    if (auto* rb = intruder.GetComponent<Rigidbody>()) rb->SetUseGravity(false);
    auto& seen = trigger.AddComponent<TriggerLog>();
    auto& felt = intruder.AddComponent<TriggerLog>();
    StepFrames(5);
    EXPECT_EQ(seen.enters, 0);

    intruder.GetTransform().SetPosition({0.5f, 0, 0});
    // Steps are counted rather than assumed equal to frames. If the 30 frames ran 30 steps, one
    // would bring the enter and the other 29 a stay.
    const auto first = physics.StepCount();
    StepFrames(30);
    const auto overlapping = static_cast<int>(physics.StepCount() - first);
    EXPECT_EQ(seen.enters, 1);
    EXPECT_EQ(felt.enters, 1) << "both objects are told";
    EXPECT_EQ(seen.stays, overlapping - 1) << "stay on every step after the one of enter";
    EXPECT_EQ(felt.stays, overlapping - 1);
    EXPECT_EQ(seen.enteredBy, std::vector<std::string>{"intruder"});
    EXPECT_EQ(felt.enteredBy, std::vector<std::string>{"trigger"});

    intruder.GetTransform().SetPosition({5, 0, 0});
    StepFrames(10);
    const int staysAfterLeaving = seen.stays;
    StepFrames(10);
    EXPECT_EQ(seen.stays, staysAfterLeaving);
    EXPECT_EQ(seen.stays, overlapping - 1);

    intruder.GetTransform().SetPosition({-0.5f, 0, 0});
    StepFrames(3);
    EXPECT_EQ(seen.enters, 2);
    EXPECT_EQ(felt.enters, 2);
}

INSTANTIATE_TEST_SUITE_P(Bodies, TriggerIntruderTest,
                         ::testing::Values(Body::Kinematic, Body::Static, Body::Dynamic),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Body::Kinematic:
                                     return "Kinematic";
                                 case Body::Static:
                                     return "Static";
                                 case Body::Dynamic:
                                     return "Dynamic";
                             }
                             return "";
                         });

TEST_F(TriggerTest, LayerMatrixDecidesWhatTriggersSee) {
    struct Case {
        int trigger;
        int other;
        Body body;
        bool seen;
    };
    // A row with false proves something only because its shapes do overlap, which the placement
    // below sees to.
    const Case cases[] = {
        {Ball, ObstacleOutHole, Body::Kinematic, true},
        {Ball, ObstacleOutHole, Body::Dynamic, true},
        {Ball, Road, Body::Static, false},
        {Ball, ObstacleInHole, Body::Kinematic, false},
        {Ball, BallPieces, Body::Dynamic, false},
        {Magnet, ObstacleOutHole, Body::Dynamic, true},
        {Magnet, ObstacleInHole, Body::Kinematic, false},
        {Magnet, Road, Body::Static, false},
        {HoleLayerChanger, ObstacleInHole, Body::Kinematic, false},
        {Cleaner, ObstacleOutHole, Body::Kinematic, true},
        {Cleaner, ObstacleInHole, Body::Kinematic, false},
        {Cleaner, Ball, Body::Kinematic, false},
    };
    std::vector<TriggerLog*> logs;
    // Rows lie 10 m apart, so no object meets one of another row. Within a row the ball, radius
    // 0.5, and the box, whose near face is at 0.6 - 0.5 = 0.1, overlap by 0.4.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Vec3 at(10.0f * static_cast<float>(i), 0.5f, 0);
        // Ball-like: a kinematic body whose only collider is a trigger sphere.
        auto& ball = MakeObject("trigger", at, cases[i].trigger, Body::Kinematic);
        ball.AddComponent<host::SphereCollider>().SetIsTrigger(true);
        logs.push_back(&ball.AddComponent<TriggerLog>());
        auto& other = MakeBox("other", at + Vec3(0.6f, 0, 0), Vec3(1), cases[i].other, cases[i].body);
        if (auto* rb = other.GetComponent<Rigidbody>()) rb->SetUseGravity(false);
    }
    StepFrames(5);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "trigger layer " << cases[i].trigger << ", other " << cases[i].other);
        EXPECT_EQ(logs[i]->enters, cases[i].seen ? 1 : 0);
    }
}

// Contact means touching: points Bullet keeps within its contact margin but apart do not count.
TEST_F(TriggerTest, ATriggerSeesOnlyShapesThatTouchIt) {
    struct Case {
        float gap;  // between the ball's surface and the cube's face, metres
        bool seen;
    };
    const Case cases[] = {{0.005f, false}, {0.0005f, false}, {-0.001f, true}};
    std::vector<TriggerLog*> logs;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Vec3 at(10.0f * static_cast<float>(i), 0.5f, 0);
        auto& ball = MakeObject("ball", at, Ball, Body::Kinematic);
        ball.AddComponent<host::SphereCollider>().SetIsTrigger(true);  // radius 0.5
        logs.push_back(&ball.AddComponent<TriggerLog>());
        // Radius 0.5 plus half a cube's 0.5 makes the surfaces meet at a distance of 1.0. A gap of
        // 0.005 puts the cube's face at 0.505, clear of the ball; -0.001 puts it at 0.499, inside
        // it.
        MakeBox("cube", at + Vec3(1.0f + cases[i].gap, 0, 0), Vec3(1), ObstacleOutHole, Body::Kinematic);
    }
    StepFrames(5);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "gap " << cases[i].gap);
        EXPECT_EQ(logs[i]->enters, cases[i].seen ? 1 : 0);
        EXPECT_EQ(logs[i]->stays > 0, cases[i].seen);
    }
}

TEST_F(TriggerTest, TheOtherColliderIsTheOneOfTheBodyThatOverlaps) {
    auto& trigger = MakeTrigger("trigger", {0, 0, 0}, HoleLayerChanger, 1);
    auto& dumbbell = MakeObject("dumbbell", {1.5f, 0, 0}, ObstacleOutHole, Body::Kinematic);
    // With the body at 1.5, near lies at 0.5 and spans 0.25 to 0.75, reaching into the trigger
    // that ends at 0.5; far lies at 2.5, outside.
    auto& near = dumbbell.AddComponent<host::BoxCollider>();
    near.SetCenter({-1, 0, 0});
    near.SetSize(Vec3(0.5f));
    auto& far = dumbbell.AddComponent<host::BoxCollider>();
    far.SetCenter({1, 0, 0});
    far.SetSize(Vec3(0.5f));
    std::vector<Collider*> others;
    trigger.AddComponent<TriggerLog>().onEnter = [&](Collider& other) { others.push_back(&other); };
    StepFrames(3);
    EXPECT_EQ(others, std::vector<Collider*>{&near});

    // Now near lies at -2.5 and far at -0.5, spanning -0.75 to -0.25. The same body has changed
    // the collider it overlaps with, and this counts as a new enter.
    dumbbell.GetTransform().SetPosition({-1.5f, 0, 0});
    StepFrames(3);
    EXPECT_EQ(others, (std::vector<Collider*>{&near, &far}));
}

TEST_F(TriggerTest, TriggerShapeFollowsTheWorldScaleOfItsParent) {
    auto& hole = MakeObject("hole", {0, 0, 0}, Default, Body::Static);
    auto& swallow = engine.CreateObject("swallow", &hole.GetTransform());
    swallow.SetLayer(HoleLayerChanger);
    swallow.AddComponent<host::SphereCollider>().SetIsTrigger(true);  // radius 0.5
    auto& seen = swallow.AddComponent<TriggerLog>();
    // The obstacle spans 1.4 to 1.6 on x, beyond the radius of 0.5 but within reach of 1.5.
    MakeBox("obstacle", {1.5f, 0, 0}, Vec3(0.2f), ObstacleOutHole, Body::Kinematic);
    StepFrames(5);
    EXPECT_EQ(seen.enters, 0);

    hole.GetTransform().SetLocalScale(Vec3(3));
    StepFrames(5);
    EXPECT_EQ(seen.enters, 1) << "radius 1.5 now reaches the obstacle";

    hole.GetTransform().SetLocalScale(Vec3(1));
    StepFrames(2);
    const int stays = seen.stays;
    StepFrames(5);
    EXPECT_EQ(seen.stays, stays) << "shrunk back, the overlap ended";

    hole.GetTransform().SetPosition({1.2f, 0, 0});
    StepFrames(2);
    EXPECT_EQ(seen.enters, 2) << "and the trigger moves with its parent";
}

// True destroys the obstacle inside its own callback, false only deactivates it.
class ReturnInsideEnterTest : public TriggerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReturnInsideEnterTest, ObjectLeavingInsideItsEnterCallbackGetsNoFurtherCalls) {
    const bool destroy = GetParam();
    auto& trigger = MakeTrigger("trigger", {0, 0, 0}, HoleLayerChanger);
    auto& seen = trigger.AddComponent<TriggerLog>();
    auto& obstacle = MakeBox("obstacle", {5, 0, 0}, Vec3(1), ObstacleOutHole, Body::Kinematic);
    int returns = 0;
    // The order matters: returner is added before after, so its callback runs first and after is
    // the component whose turn must be skipped.
    auto& returner = obstacle.AddComponent<TriggerLog>();
    auto& after = obstacle.AddComponent<TriggerLog>();
    returner.onEnter = [&](Collider&) {
        ++returns;
        if (destroy) {
            engine.DestroyImmediate(obstacle);
        } else {
            obstacle.SetActive(false);  // back to its pool
        }
    };
    obstacle.GetTransform().SetPosition({0.5f, 0, 0});
    StepFrames(20);

    EXPECT_EQ(returns, 1);
    // Which of the two objects hears of the pair first is left open, so 0 and 1 are both accepted.
    EXPECT_LE(seen.enters, 1) << "the trigger is told only if it came first";
    EXPECT_EQ(seen.stays, 0);
    EXPECT_EQ(physics.TriggerPairCount(), 0u);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0);
    // After a destroy, obstacle, returner and after refer to objects that are gone, so nothing
    // below may run.
    if (destroy) return;
    EXPECT_EQ(after.enters, 0) << "the object was inactive before its next component's turn";
    EXPECT_EQ(returner.stays, 0);

    // Without the reset the callback would deactivate the obstacle again at its second enter, and
    // no stay could follow.
    returner.onEnter = nullptr;
    obstacle.SetActive(true);  // out of the pool again, still inside the trigger
    StepFrames(3);
    EXPECT_EQ(returner.enters, 2);
    EXPECT_GT(returner.stays, 0);
}

INSTANTIATE_TEST_SUITE_P(DeactivateOrDestroy, ReturnInsideEnterTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DestroyImmediate" : "Deactivate"; });

TEST_F(TriggerTest, SwallowedObstacleTurnsKinematicFollowsTheTriggerAndTouchesNothing) {
    MakeRoad();
    auto& changer = MakeTrigger("changer", {0, 0, 0}, HoleLayerChanger, 3);
    auto& seen = changer.AddComponent<TriggerLog>();
    seen.onEnter = [&](Collider& other) {
        // The handler changes body kind, parent and layer while the step is still reporting
        // contacts. HoleLayerChanger does not see ObstacleInHole, as the layer test shows, so no
        // stay follows the enter.
        other.AttachedRigidbody()->SetIsKinematic(true);
        other.Object().GetTransform().SetParent(&changer.GetTransform());
        other.Object().SetLayer(ObstacleInHole);
    };
    auto& ball = MakeObject("ball", {0, 0.5f, 3}, Ball, Body::Kinematic);
    ball.AddComponent<host::SphereCollider>().SetIsTrigger(true);
    auto& broken = ball.AddComponent<TriggerLog>();
    auto& obstacle = MakeBox("obstacle", {0, 0.5f, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
    StepFrames(3);
    ASSERT_EQ(seen.enters, 1);
    EXPECT_TRUE(obstacle.GetComponent<Rigidbody>()->IsKinematic());

    // Sinking toward the ball through the road: it neither rests on the road nor breaks the ball.
    for (int i = 0; i < 30; ++i) {
        // Thirty moves of 0.1 add up to 3 on z, and thirty of 0.05 sink the box by 1.5. The
        // changer sits at the origin, so the local steps arrive as the same world distance.
        obstacle.GetTransform().SetLocalPosition(obstacle.GetTransform().LocalPosition() +
                                                 Vec3(0, -0.05f, 0.1f));
        StepFrames(1);
    }
    EXPECT_NEAR(obstacle.GetTransform().Position().z, 3.0f, 1e-4f);
    EXPECT_EQ(broken.enters, 0);
    EXPECT_EQ(seen.stays, 0) << "layer 12 left the trigger at the next step";
}

TEST_F(TriggerTest, MagnetTrigger_SeesSleepingBodiesAndItsImpulsesMoveThem) {
    MakeRoad();
    auto& obstacle = MakeBox("obstacle", {2, 0.5f, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
    StepSeconds(3);
    ASSERT_TRUE(obstacle.GetComponent<Rigidbody>()->IsSleeping());

    auto& magnet = MakeObject("magnet", {0, 0.5f, 0}, Magnet, Body::Static);
    auto& sphere = magnet.AddComponent<host::SphereCollider>();
    sphere.SetRadius(3);
    sphere.SetIsTrigger(true);
    auto& pull = magnet.AddComponent<TriggerLog>();
    // Pulling in onStay repeats the impulse of 0.2 on each step after the enter. Normalizing the
    // direction needs the two centres apart; the box starts 2 m away.
    pull.onStay = [&](Collider& other) {
        const Vec3 to = magnet.GetTransform().Position() - other.Object().GetTransform().Position();
        other.AttachedRigidbody()->AddForce(glm::normalize(to) * 0.2f, ForceMode::Impulse);
    };
    StepSeconds(0.5f);
    EXPECT_EQ(pull.enters, 1);
    EXPECT_LT(obstacle.GetTransform().Position().x, 1.5f) << "pulled toward the magnet";
}

TEST_F(TriggerTest, BodiesEnteringTogetherMeetTheTriggerTheRoadAndEachOther) {
    // Few bodies enter one by one, many as a batch paired in one search: both must find every pair. The
    // road and the trigger rest in the broadphase before the others come, or enter with them.
    for (const auto& [columns, roadFirst] :
         {std::pair{4, true}, std::pair{150, true}, std::pair{150, false}}) {
        SCOPED_TRACE(testing::Message() << columns << (roadFirst ? " road first" : " all at once"));
        MakeRoad({0, -0.5f, 0}, {40, 1, 40});
        auto& trigger = MakeTrigger("trigger", {0, 0.5f, 0}, Magnet, 30);
        auto& seen = trigger.AddComponent<TriggerLog>();
        if (roadFirst) StepFrames(3);
        std::vector<host::Transform*> lower, upper;
        for (int i = 0; i < columns; ++i) {
            // Rows of 25 columns run from x = -12 to 12, each next row 2 further on z. For i = 149
            // this gives 149 % 25 = 24 and 149 / 25 = 5, so x = 12 and z = 4.
            const Vec3 at{-12.0f + static_cast<float>(i % 25), 0.5f,
                          -6.0f + 2.0f * static_cast<float>(i / 25)};
            lower.push_back(&MakeBox("lower", at, Vec3(0.8f), ObstacleOutHole, Body::Dynamic).GetTransform());
            upper.push_back(
                &MakeBox("upper", at + Vec3(0, 0.85f, 0), Vec3(0.8f), ObstacleOutHole, Body::Dynamic)
                     .GetTransform());
        }
        StepFrames(2);
        // The road is not among those seen, since Magnet ignores Road; 150 columns give 300
        // enters.
        EXPECT_EQ(seen.enters, 2 * columns);
        StepSeconds(2);
        for (int i = 0; i < columns; ++i) {
            EXPECT_NEAR(lower[i]->Position().y, 0.4f, 0.05f) << "rests on the road";
            EXPECT_NEAR(upper[i]->Position().y, 1.2f, 0.05f) << "rests on the box below";
        }
        // The loop walks a copy of the list, so a change that Destroy makes to the engine's own
        // list cannot disturb it.
        for (host::GameObject* o : std::vector(engine.Roots())) engine.Destroy(*o);
        StepFrames(1);
    }
}

TEST_F(TriggerTest, SteadyStepsDoNotAllocate) {
    MakeRoad({0, -0.5f, 0}, {40, 1, 40});
    auto& trigger = MakeTrigger("trigger", {0, 0.5f, 0}, Magnet, 30);
    trigger.AddComponent<TriggerLog>();
    for (int i = 0; i < 20; ++i) {
        const float x = -10.0f + static_cast<float>(i);
        MakeBox("resting", {x, 0.5f, 2}, Vec3(0.8f), ObstacleOutHole, Body::Dynamic);
        MakeBox("turning", {x, 0.5f, -2}, Vec3(0.8f), ObstacleOutHole, Body::Kinematic);
    }
    // Four seconds let the dynamic boxes settle and any buffers grow to the size they need before
    // counting starts.
    StepSeconds(4);
    ASSERT_EQ(physics.TriggerPairCount(), 40u);

    testing_support::AllocationScope scope;
    // The step is called directly, so that only physics is measured and not the rest of a frame;
    // 100 steps of 0.02 s make two seconds.
    for (int i = 0; i < 100; ++i) physics.OnFixedStep(0.02f);
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_EQ(physics.TriggerPairCount(), 40u);
}

}  // namespace
}  // namespace physics_test
