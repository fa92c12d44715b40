/*
 * Tests how rigid bodies behave in a running scene: falling, sleeping and waking, impulses, layer
 * filtering, friction, and switching between dynamic and kinematic. A large part covers objects
 * that leave the simulation by being deactivated and return after their shape, place or components
 * changed. The tests build objects with the fixture's makers, step whole frames, then compare
 * transforms and the world's body and collider counts. Expected heights follow from the default
 * road, whose top is at y = 0, so a unit box rests with its centre at 0.5.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <tuple>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using host::ForceMode;
using host::Rigidbody;

class RigidbodyTest : public PhysicsFixture {};

TEST_F(RigidbodyTest, DroppedBoxComesToRestOnTheRoadAndSleeps) {
    MakeRoad();
    auto& box = MakeBox("box", {0, 3, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
    auto& rb = *box.GetComponent<Rigidbody>();

    StepSeconds(0.3f);
    EXPECT_LT(box.GetTransform().Position().y, 3.0f) << "gravity pulls it down";
    EXPECT_FALSE(rb.IsSleeping());

    StepSeconds(4);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_TRUE(rb.IsSleeping());
    // The comparison with this position is exact, so even a tiny drift of a resting body fails.
    const Vec3 rest = box.GetTransform().Position();
    StepSeconds(1);
    EXPECT_EQ(box.GetTransform().Position(), rest) << "a sleeping body stays put";
}

TEST_F(RigidbodyTest, ImpulseWakesAndMovesADynamicBodyButNotAKinematicOne) {
    MakeRoad();
    auto& box = MakeBox("box", {0, 0.5f, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
    auto& kinematic = MakeBox("kinematic", {5, 0.5f, 0}, Vec3(1), ObstacleOutHole, Body::Kinematic);
    auto& rb = *box.GetComponent<Rigidbody>();
    // A mass other than 1 shows whether the impulse is divided by it: 6 / 2 gives the expected
    // speed of 3.
    rb.SetMass(2);
    StepSeconds(3);
    // Without a sleeping body here, the later check that the impulse woke it would prove nothing.
    ASSERT_TRUE(rb.IsSleeping());

    rb.AddForce({0, 0, 6}, ForceMode::Impulse);
    kinematic.GetComponent<Rigidbody>()->AddForce({0, 0, 6}, ForceMode::Impulse);
    // No frame runs between the impulse and these two checks, so waking and the change of velocity
    // must show at once, not at the next step.
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_NEAR(rb.Velocity().z, 3.0f, 1e-5f) << "impulse / mass";

    StepSeconds(0.5f);
    EXPECT_GT(box.GetTransform().Position().z, 0.5f);
    EXPECT_EQ(kinematic.GetTransform().Position(), Vec3(5, 0.5f, 0));
}

// A body placed asleep stays exactly where it is put, even in the air, until something reaches it.
enum class Wake { Impulse, Velocity, WakeUp, AnAwakeBodyFallingOnIt, AMovedTransform };

class PlacedAsleep : public RigidbodyTest, public ::testing::WithParamInterface<Wake> {};

TEST_P(PlacedAsleep, StaysPutThroughItsFirstStepsUntilWoken) {
    MakeRoad();
    auto& box = MakeBox("box", {0, 2, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
    auto& rb = *box.GetComponent<Rigidbody>();
    rb.Sleep();  // before it enters the simulation
    EXPECT_TRUE(rb.IsSleeping());
    StepSeconds(1);
    // A full second has passed with the box 1.5 above its resting height, so the sleep asked for
    // before the first step must have been carried into the simulation.
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_EQ(box.GetTransform().Position(), Vec3(0, 2, 0)) << "gravity does not reach a sleeping body";

    switch (GetParam()) {
        case Wake::Impulse:
            rb.AddForce({0, 0, 0.5f}, ForceMode::Impulse);
            break;
        case Wake::Velocity:
            rb.SetVelocity({0.5f, 0, 0});
            break;
        case Wake::WakeUp:
            rb.WakeUp();
            break;
        case Wake::AnAwakeBodyFallingOnIt:
            // The sleeper's top is at 2.5 and this box's underside at 3.1, so it falls 0.6 before
            // it touches and has to wake the sleeper by contact.
            MakeBox("falling", {0, 3.6f, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
            break;
        case Wake::AMovedTransform:
            // The new place is still in the air, so the body has to fall from there and not merely
            // appear elsewhere.
            box.GetTransform().SetPosition({0, 2.5f, 0});
            break;
    }
    // Long enough to fall to the road, yet short enough that the body has not gone back to sleep
    // when it is checked.
    StepSeconds(1.5f);
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_LT(box.GetTransform().Position().y, 1.0f) << "awake, it falls";
}

// A new Wake value is tested once it is listed here, and it needs its own case in the switch
// above.
INSTANTIATE_TEST_SUITE_P(Causes, PlacedAsleep,
                         ::testing::Values(Wake::Impulse, Wake::Velocity, Wake::WakeUp,
                                           Wake::AnAwakeBodyFallingOnIt, Wake::AMovedTransform));

TEST_F(RigidbodyTest, SleepLeavesKinematicBodiesAloneAndIsForgottenOnceABodyTurnsKinematicOrLeaves) {
    MakeRoad();
    auto& kinematic = MakeBox("kinematic", {0, 2, 0}, Vec3(1), ObstacleOutHole, Body::Kinematic);
    kinematic.GetComponent<Rigidbody>()->Sleep();
    // Asking a kinematic body to sleep must have no effect that IsSleeping reports.
    EXPECT_FALSE(kinematic.GetComponent<Rigidbody>()->IsSleeping());

    auto& turned = MakeBox("turned", {3, 2, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
    auto& turnedBody = *turned.GetComponent<Rigidbody>();
    turnedBody.Sleep();
    // Both switches happen before any step. Turning kinematic must drop the pending sleep, or the
    // body would hang at y = 2 once it is dynamic again.
    turnedBody.SetIsKinematic(true);
    turnedBody.SetIsKinematic(false);

    auto& away = MakeBox("away", {6, 2, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
    auto& awayBody = *away.GetComponent<Rigidbody>();
    awayBody.Sleep();
    away.SetActive(false);  // leaves before its first step
    away.SetActive(true);

    StepSeconds(1);
    // A body that still remembered its sleep would be at 2, while one that fell rests at 0.5. The
    // limit of 1 separates the two.
    EXPECT_LT(turned.GetTransform().Position().y, 1.0f);
    EXPECT_LT(away.GetTransform().Position().y, 1.0f);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByItsTransformPushesASleepingBody) {
    MakeRoad();
    auto& resting = MakeBox("resting", {0, 0.5f, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
    auto& pusher = MakeBox("pusher", {-3, 0.5f, 0}, Vec3(1), ObstacleOutHole, Body::Kinematic);
    StepSeconds(3);
    ASSERT_TRUE(resting.GetComponent<Rigidbody>()->IsSleeping());

    // Sixty moves of 0.05 carry the pusher from x = -3 to 0, and its leading face from -2.5 to
    // 0.5. The resting box's near face starts at -0.5, so it must be pushed about 1 unit; the
    // check for 0.8 leaves some slack. Stepping a frame after each move lets contact build up,
    // where one large jump would put the boxes inside each other.
    for (int i = 0; i < 60; ++i) {
        pusher.GetTransform().SetPosition(pusher.GetTransform().Position() + Vec3(0.05f, 0, 0));
        StepFrames(1);
    }
    EXPECT_GT(resting.GetTransform().Position().x, 0.8f) << "pushed ahead of the kinematic box";
    EXPECT_EQ(pusher.GetTransform().Position().y, 0.5f) << "kinematic bodies are not moved by contacts";
}

TEST_F(RigidbodyTest, LayerMatrixDecidesWhatRestsOnWhat) {
    struct Case {
        int body;
        int ground;
        bool rests;
    };
    // Pairs of a layer with itself are listed too, because the matrix decides them like any other:
    // obstacles rest on obstacles, but pieces do not rest on pieces.
    const Case cases[] = {
        {ObstacleOutHole, Road, true},
        {BallPieces, Road, true},
        {ObstacleInHole, Road, false},
        {BallPieces, ObstacleOutHole, false},
        {ObstacleOutHole, ObstacleOutHole, true},
        {BallPieces, BallPieces, false},
        {Ball, Road, false},
    };
    std::vector<host::GameObject*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Grounds are 4 wide and 10 apart, so all cases share one scene without touching each
        // other.
        const float x = 10.0f * static_cast<float>(i);
        MakeBox("ground", {x, -0.5f, 0}, {4, 1, 4}, cases[i].ground, Body::Static);
        // The bodies share one name, so they are kept by pointer to match them with their cases
        // later.
        bodies.push_back(&MakeBox("body", {x, 1, 0}, Vec3(1), cases[i].body, Body::Dynamic));
    }
    StepSeconds(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "layer " << cases[i].body << " on layer " << cases[i].ground);
        const float y = bodies[i]->GetTransform().Position().y;
        if (cases[i].rests) {
            EXPECT_NEAR(y, 0.5f, 0.05f);
        } else {
            // In one second of free fall a body drops nearly 5 units from y = 1, well past this
            // limit.
            EXPECT_LT(y, -1.0f);
        }
    }
}

TEST_F(RigidbodyTest, SwitchingToKinematicStopsTheSimulationAndTheBodyFollowsItsNewParent) {
    auto& holder = MakeObject("holder", {0, 0, 0}, Default, Body::Static);
    auto& box = MakeBox("box", {0, 5, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
    auto& rb = *box.GetComponent<Rigidbody>();
    StepSeconds(0.2f);
    EXPECT_LT(rb.Velocity().y, -1.0f);

    // The body turns kinematic before it gets its parent, so that from then on the transform leads
    // and the simulation does not.
    rb.SetIsKinematic(true);
    box.GetTransform().SetParent(&holder.GetTransform());
    // Taken after the switch and the new parent, this is the height the box must keep while its
    // holder moves sideways.
    const float y = box.GetTransform().Position().y;
    holder.GetTransform().SetPosition({3, 0, 0});
    StepSeconds(0.5f);
    EXPECT_NEAR(box.GetTransform().Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(box.GetTransform().Position().y, y, 1e-5f) << "no longer falling";

    rb.SetIsKinematic(false);
    // Clears any speed left from the first fall, so the drop measured below comes from gravity
    // alone. From rest, 0.2 s gives about 0.2 units, twice what the check asks for.
    rb.SetVelocity({0, 0, 0});
    StepSeconds(0.2f);
    EXPECT_LT(box.GetTransform().Position().y, y - 0.1f) << "falls again once dynamic";
}

TEST_F(RigidbodyTest, DeactivatedBodyLeavesTheWorldAndComesBackWhereItsTransformIs) {
    MakeRoad();
    auto& box = MakeBox("box", {0, 0.5f, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
    StepSeconds(0.5f);
    // BodyCount covers the box and not the road, which has a collider but no Rigidbody.
    EXPECT_EQ(physics.BodyCount(), 1u);
    box.SetActive(false);
    // Checked without a frame in between: deactivation must take the body out at once.
    EXPECT_EQ(physics.BodyCount(), 0u);
    EXPECT_EQ(physics.ColliderCount(), 1u) << "only the road";

    // Moved while it is out of the world, the body must come back at this place and not where it
    // left.
    box.GetTransform().SetPosition({2, 3, 0});
    box.SetActive(true);
    StepSeconds(2);
    EXPECT_NEAR(box.GetTransform().Position().x, 2.0f, 0.01f);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(RigidbodyTest, StaticColliderFollowsItsTransformAndWakesWhatRestedOnIt) {
    auto& road = MakeRoad();
    auto& box = MakeBox("box", {0, 0.5f, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
    StepSeconds(3);
    ASSERT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping());

    // The road's top goes down from 0 to -2, which puts the resting box at -1.5. A box left asleep
    // would stay hanging at 0.5.
    road.GetTransform().SetPosition({0, -2.5f, 0});
    StepSeconds(2);
    EXPECT_NEAR(box.GetTransform().Position().y, -1.5f, 0.03f) << "fell onto the lowered road";
}

// An obstacle that goes away (its object inactive, as in a pool) and comes back. Its body keeps the shapes of
// the colliders that leave with it; whatever changed while it was away must show once it is back.
enum class Order { ColliderFirst, BodyFirst };
// What must hold once the object is back: a solid body lands on the road, a body without a solid
// shape drops past it, and a collider without a body stays where it is and carries others.
enum class Outcome { RestsOnTheRoad, FallsThrough, StandsAsAStaticBlock };

// One change made to an inactive obstacle and its expected result. restY is the height of the
// object's origin above the road at rest and is read just for RestsOnTheRoad; its default suits a
// unit box.
struct AwayCase {
    const char* name;
    std::function<void(host::GameObject&)> whileAway;
    Outcome outcome;
    float restY = 0.5f;
};

// GoogleTest finds these overloads by argument-dependent lookup when it prints a parameter, so
// they must stay in the namespace of the types they print.
void PrintTo(Order order, std::ostream* os) {
    *os << (order == Order::ColliderFirst ? "collider first" : "body first");
}
void PrintTo(const AwayCase& away, std::ostream* os) {
    *os << away.name;
}

class ObstacleAwayTest : public PhysicsFixture,
                         public ::testing::WithParamInterface<std::tuple<Order, AwayCase>> {
  protected:
    // Builds the same unit box in either order of adding components: MakeBox adds the Rigidbody
    // before the collider, the code below adds it after. Layer, position and size must stay equal
    // in both branches, so that the order is the one difference.
    host::GameObject& MakeObstacle(Order order, Vec3 position) {
        if (order == Order::BodyFirst)
            return MakeBox("obstacle", position, Vec3(1), ObstacleOutHole, Body::Dynamic);
        host::GameObject& o = engine.CreateObject("obstacle");
        o.SetLayer(ObstacleOutHole);
        o.GetTransform().SetPosition(position);
        o.AddComponent<host::BoxCollider>().SetSize(Vec3(1));
        o.AddComponent<Rigidbody>();
        return o;
    }
};

TEST_P(ObstacleAwayTest, ComesBackWithTheShapeItHasThen) {
    const auto& [order, away] = GetParam();
    MakeRoad();
    host::GameObject& obstacle = MakeObstacle(order, {0, 0.5f, 0});
    StepSeconds(0.5f);
    for (int round = 0; round < 2; ++round) {  // the second time, from the shape it came back with
        SCOPED_TRACE(round);
        obstacle.SetActive(false);
        StepFrames(3);
        // This counts every body in the world, so nothing dynamic may be left over from the round
        // before.
        EXPECT_EQ(physics.BodyCount(), 0u);
        // Each round returns at a new place, x = 3 and then 6, so a body restored at its former
        // place is noticed.
        obstacle.GetTransform().SetPosition({3.0f * static_cast<float>(round + 1), 2, 0});
        // The change is made in the first round alone. The second must bring back the changed
        // shape with nothing new done to it.
        if (round == 0) away.whileAway(obstacle);
        obstacle.SetActive(true);
        StepSeconds(2.5f);
        const Vec3 at = obstacle.GetTransform().Position();
        switch (away.outcome) {
            case Outcome::RestsOnTheRoad:
                EXPECT_NEAR(at.x, 3.0f * static_cast<float>(round + 1), 0.02f);
                EXPECT_NEAR(at.y, away.restY, 0.03f);
                break;
            case Outcome::FallsThrough:
                // Free fall for 2.5 s covers about 30 units, so a body that nothing holds is far
                // below this limit.
                EXPECT_LT(at.y, -5.0f) << "no shape: nothing holds it";
                break;
            case Outcome::StandsAsAStaticBlock: {
                EXPECT_EQ(at.y, 2.0f) << "no body: it does not fall";
                // The block stays at y = 2 with its top at 2.5, so a unit box dropped from 2 above
                // it comes to rest at 3.
                auto& dropped =
                    MakeBox("dropped", at + Vec3(0, 2, 0), Vec3(1), ObstacleOutHole, Body::Dynamic);
                StepSeconds(2);
                EXPECT_NEAR(dropped.GetTransform().Position().y, 3.0f, 0.03f) << "rests on the block";
                // Left alive, this box would break the next round's count of zero bodies.
                engine.Destroy(dropped);
                break;
            }
        }
    }
}

// Both doublings, by size and by scale, give a half height of 1 and so a resting height of 1.
const AwayCase kAwayCases[] = {
    {"Unchanged", [](host::GameObject&) {}, Outcome::RestsOnTheRoad},
    {"Resized", [](host::GameObject& o) { o.GetComponent<host::BoxCollider>()->SetSize(Vec3(2)); },
     Outcome::RestsOnTheRoad, 1.0f},
    {"Scaled", [](host::GameObject& o) { o.GetTransform().SetLocalScale(Vec3(2)); }, Outcome::RestsOnTheRoad,
     1.0f},
    {"GainedACollider",
     [](host::GameObject& o) {
         // A second unit box centred 1 below the first reaches down to -1.5, so the object's
         // origin rests at 1.5. A lower height means the new collider was missed on return.
         auto& below = o.AddComponent<host::BoxCollider>();
         below.SetSize(Vec3(1));
         below.SetCenter({0, -1, 0});
     },
     Outcome::RestsOnTheRoad, 1.5f},
    {"ColliderDisabled", [](host::GameObject& o) { o.GetComponent<host::BoxCollider>()->SetEnabled(false); },
     Outcome::FallsThrough},
    {"TurnedTrigger", [](host::GameObject& o) { o.GetComponent<host::BoxCollider>()->SetIsTrigger(true); },
     Outcome::FallsThrough},
    {"BodyDisabled", [](host::GameObject& o) { o.GetComponent<Rigidbody>()->SetEnabled(false); },
     Outcome::StandsAsAStaticBlock},
};

// Seven changes in two orders make fourteen tests, with names such as Resized_BodyFirst.
// GoogleTest requires these names to be unique and free of spaces, which is why the case names are
// written as single words.
INSTANTIATE_TEST_SUITE_P(WhileAway, ObstacleAwayTest,
                         ::testing::Combine(::testing::Values(Order::ColliderFirst, Order::BodyFirst),
                                            ::testing::ValuesIn(kAwayCases)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) +
                                    (std::get<0>(info.param) == Order::ColliderFirst ? "_ColliderFirst"
                                                                                     : "_BodyFirst");
                         });

TEST_F(RigidbodyTest, AnObstacleDestroyedWhileAwayTakesItsParkedShapeWithIt) {
    MakeRoad();
    // Both orders of adding are tried, since either the collider or the body may be the first to
    // leave.
    for (const bool colliderFirst : {true, false}) {
        host::GameObject& o = engine.CreateObject("obstacle");
        o.SetLayer(ObstacleOutHole);
        if (!colliderFirst) o.AddComponent<Rigidbody>();
        o.AddComponent<host::BoxCollider>();
        if (colliderFirst) o.AddComponent<Rigidbody>();
        StepSeconds(0.2f);
        o.SetActive(false);
        engine.Destroy(o);
        // Frames are run after the removal so that a shape or body left behind would be stepped as
        // well as counted.
        StepFrames(2);
        EXPECT_EQ(physics.BodyCount(), 0u);
        EXPECT_EQ(physics.ColliderCount(), 1u) << "only the road";
    }
}

// Turns its object back on from inside the pass that turns it off, once.
class Reviver : public host::Component {
  protected:
    void OnDisable() override {
        // The flag is cleared before SetActive runs, so being disabled again, even from within
        // that call, does not revive the object a second time.
        if (std::exchange(revive_, false)) Object().SetActive(true);
    }

  private:
    bool revive_ = true;
};

TEST_F(RigidbodyTest, AnObjectTurnedBackOnDuringItsOwnDeactivationStillHoldsWhatLandsOnIt) {
    // The collider leaves and comes back inside the pass, while the body is still to be disabled by it:
    // whichever of them ends up running, the shape must be in play, in a body or alone.
    MakeRoad();
    host::GameObject& o = engine.CreateObject("obstacle");
    o.SetLayer(ObstacleOutHole);
    o.GetTransform().SetPosition({0, 2, 0});
    o.AddComponent<host::BoxCollider>();
    // The Reviver is added between the collider and the body, which places its call after the
    // collider has left and before the body is disabled.
    o.AddComponent<Reviver>();
    // Kinematic, so the obstacle keeps its place at y = 2 whether or not its body is running.
    o.AddComponent<Rigidbody>().SetIsKinematic(true);
    StepFrames(2);
    o.SetActive(false);
    // The object must be active again although SetActive(false) was the last call made here.
    ASSERT_TRUE(o.ActiveInHierarchy());
    StepFrames(2);
    // The road and the obstacle's box: a shape lost in the pass would give 1, one entered twice
    // would give 3.
    EXPECT_EQ(physics.ColliderCount(), 2u);
    auto& dropped = MakeBox("dropped", {0, 4, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
    StepSeconds(2);
    EXPECT_NEAR(dropped.GetTransform().Position().y, 3.0f, 0.03f);
}

// Two solids in contact slide with the product of their frictions: a box pushed along the road at 3 units
// a second goes about v² / (2 μ g) before it stops, and with none it keeps going.
TEST_F(RigidbodyTest, TheFrictionsOfBothSolidsDecideHowFarASlidingBoxGoes) {
    struct Case {
        float road, box, least, most;
    };
    // With g about 9.81, frictions of 1 and 1 stop the box after 9 / 19.62, about 0.46. For 0.5
    // and 0.5 the product is 0.25, and the box, still sliding after one second, has gone about
    // 1.77; taking the smaller friction or the average would give about 0.92 and fail. With a
    // frictionless road it covers about 3, and the upper limit is there just to fill the field.
    for (const Case c :
         {Case{1.0f, 1.0f, 0.3f, 0.6f}, Case{0.5f, 0.5f, 1.5f, 2.2f}, Case{0.0f, 1.0f, 2.9f, 1e9f}}) {
        SCOPED_TRACE(testing::Message() << "road " << c.road << ", box " << c.box);
        MakeRoad().GetComponent<host::BoxCollider>()->SetFriction(c.road);
        auto& box = MakeBox("box", {0, 0.5f, 0}, Vec3(1), ObstacleOutHole, Body::Dynamic);
        box.GetComponent<host::BoxCollider>()->SetFriction(c.box);
        // Lets the box settle on the road first, so that the push starts from steady contact.
        StepSeconds(0.5f);
        box.GetComponent<Rigidbody>()->SetVelocity({0, 0, 3});
        StepSeconds(1.0f);
        // The box starts at z = 0, so its z is the distance it went.
        const float went = box.GetTransform().Position().z;
        EXPECT_GT(went, c.least);
        EXPECT_LT(went, c.most);
        engine.Destroy(box);
        // The next pass makes its own road in the same place. The old one has to go first, or the
        // box would slide on two roads with different frictions.
        engine.Destroy(*engine.Find("road"));
        StepFrames(1);
    }
}

}  // namespace
}  // namespace physics_test
