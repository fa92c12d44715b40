// The ball through one attempt: waiting, rolling, breaking once, continuing after a second of game
// time, finishing strictly past the level length, and coming back whole at every reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/ball/player.h"
#include "game/flow/world_fixture.h"
#include "game/generation/cleaner_controller.h"
#include "host/physics/box_collider.h"
#include "host/physics/rigidbody.h"
#include "host/physics/sphere_collider.h"
#include "host/render/mesh_renderer.h"

namespace gametest {
namespace {

using host::Vec3;
using Quarro::GameManager;
using Quarro::Player;
using Tessel::Events;

// Compares by distance, not per component: the actual vector may lie up to 0.0001 from the
// expected one.
MATCHER_P(Near, expected, "") {
    return glm::length(arg - expected) < 1e-4f;
}

// The dot product is the cosine of half the angle, so 0.7071 gives 2 × 45 = 90 degrees. The
// absolute value is needed because q and -q are the same rotation, and the cap at 1 because
// rounding above it would make acos return NaN.
float AngleBetween(host::Quat a, host::Quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

// Where the pieces sit in the ball, and also the directions they must fly in. Pieces() returns
// them in the same order, so one index serves both.
const std::vector<Vec3> kPieceOffsets = {{0.2f, 0.1f, 0}, {-0.2f, 0.1f, 0}, {0, -0.1f, 0.3f}};

// Builds on WorldTest with a level of known length and both managers in place. Each test calls
// MakeBall first; the pointers below are null until then.
class PlayerTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        settings.startObstaclesPosition = 40;
        settings.distanceBetweenObstacles = 30;
        // Two templates per level give 40 + 2 × 30 = 100, the length the finishing tests rely on.
        for (auto& level : settings.levels) level.obstaclesTemplates.assign(2, nullptr);  // length 100
        Spawn<GameManager>("GameManager");
        Spawn<Quarro::LevelsManager>("LevelsManager");
    }

    // The ball as the scene authors it: renderer, solid sphere, dynamic body, pieces and clean-up volume.
    Player& MakeBall(bool withPieces = true) {
        host::GameObject& o = Make("Ball");
        // Inactive while it is put together and activated last, so whatever runs on activation
        // finds the speed, the cleaner and the pieces already set.
        o.SetActive(false);
        o.SetLayer(13);
        renderer = &o.AddComponent<host::MeshRenderer>();
        // The collider starts solid and the body dynamic; the creation test checks that Player
        // changes both.
        o.AddComponent<host::SphereCollider>().SetRadius(0.42f);
        o.AddComponent<host::Rigidbody>().SetUseGravity(false);
        std::vector<host::Handle<host::Rigidbody>> parts;
        if (withPieces) {
            for (std::size_t i = 0; i < kPieceOffsets.size(); ++i) {
                host::GameObject& piece = Make("Piece" + std::to_string(i), &o.GetTransform());
                piece.SetLayer(14);
                piece.GetTransform().SetLocalPosition(kPieceOffsets[i]);
                auto& body = piece.AddComponent<host::Rigidbody>();
                // Held still until the break, which must make the piece dynamic for the impulse to
                // move it.
                body.SetIsKinematic(true);
                // Half a unit of mass doubles the impulse when it becomes velocity, which the
                // flight test counts on.
                body.SetMass(0.5f);
                body.SetUseGravity(false);
                piece.SetActive(false);
                parts.emplace_back(&body);
            }
        }
        // Inactive outside the wait after a continue; the continue test checks it goes on and off
        // again.
        cleaner = &Make("Cleaner", &o.GetTransform());
        cleaner->AddComponent<CleanerController>();
        cleaner->SetActive(false);
        ball = &o.AddComponent<Player>();
        // Units per second: at 60 frames a second, 0.1 a frame.
        ball->speed = 6.0f;
        ball->Cleaner = cleaner;
        ball->brokenParts = parts;
        o.SetActive(true);
        return *ball;
    }

    // The collider is handed straight to OnTriggerEnter, so most tests need no physics. The
    // object's name matters, as it is what the "Lose" event reports.
    host::Collider& Obstacle(const std::string& name) {
        host::GameObject& o = Make(name);
        return o.AddComponent<host::BoxCollider>();
    }
    // Loading puts the ball at its starting place and the touch sets it rolling, in that order.
    void Start() {
        Events::SceneLoaded.Call();
        Events::PointerDown.Call();
    }
    int Analytics(const std::string& name) const {
        return static_cast<int>(std::count_if(analytics.Events().begin(), analytics.Events().end(),
                                              [&](const host::RecordedEvent& e) { return e.name == name; }));
    }
    // Raw pointers taken from the ball's handles, for use within the test while the pieces exist.
    std::vector<host::Rigidbody*> Pieces() const {
        std::vector<host::Rigidbody*> out;
        for (const auto& p : ball->brokenParts) out.push_back(p.Get());
        return out;
    }

    Player* ball = nullptr;
    host::MeshRenderer* renderer = nullptr;
    host::GameObject* cleaner = nullptr;
};

TEST_F(PlayerTest, CreationMakesTheBallATriggerOnAKinematicBodyAndTheInstance) {
    MakeBall();
    EXPECT_EQ(Player::GetInstance(), ball);
    EXPECT_TRUE(ball->Object().GetComponent<host::Collider>()->IsTrigger());
    EXPECT_TRUE(ball->Object().GetComponent<host::Rigidbody>()->IsKinematic());
}

TEST_F(PlayerTest, ItStandsStillUntilTheTouchThenRollsUprightAtItsSpeed) {
    MakeBall();
    Events::SceneLoaded.Call();
    EXPECT_EQ(ball->GetPosition(), Vec3(0, 0.5f, 0));
    // A turned pose makes both rules visible: it must survive the wait untouched and be cleared by
    // the touch.
    ball->SetLocalRotation(host::EulerToQuat({0, -50, 0}));
    const host::Quat pose = ball->GetLocalRotation();
    Frames(30);
    EXPECT_EQ(ball->GetPosition(), Vec3(0, 0.5f, 0));
    EXPECT_EQ(ball->GetLocalRotation(), pose) << "nothing on the title moves until the player does";

    Events::PointerDown.Call();
    EXPECT_EQ(ball->GetRotation(), host::IdentityQuat());
    Frames(1);
    // The roll is 400 degrees a second about x, so one frame turns the ball by about 6.67 degrees.
    EXPECT_LT(AngleBetween(ball->GetLocalRotation(), host::EulerToQuat({400.0f / 60, 0, 0})), 0.05f);
    Frames(59);
    // One frame and then 59 make a full second, at 6 units a second.
    EXPECT_THAT(ball->GetPosition(), Near(Vec3(0, 0.5f, 6.0f)));
}

TEST_F(PlayerTest, TheFirstContactBreaksItOnceAndLaterContactsChangeNothing) {
    MakeBall();
    Start();
    Frames(30);
    const Vec3 at = ball->GetPosition();
    // The trace starts after the touch, so only events from the break onwards are counted.
    EventTrace trace;
    ball->OnTriggerEnter(Obstacle("Cube7"));
    ball->OnTriggerEnter(Obstacle("Cube8"));  // the same frame
    Frames(10);
    ball->OnTriggerEnter(Obstacle("Cube9"));

    EXPECT_EQ(EventTrace::Count("PlayerBroken"), 1);
    EXPECT_EQ(EventTrace::Count("GameFailed"), 1);
    // Three contacts, one event, and it names the first obstacle: the later ones neither add an
    // event nor replace the name.
    ASSERT_EQ(analytics.Events().size(), 1u);
    EXPECT_EQ(analytics.Events()[0],
              (host::RecordedEvent{"Lose", {{"levelIndex", 0}, {"obstaculeIndex", std::string("Cube7")}}}));
    EXPECT_TRUE(ball->IsBroken());
    EXPECT_FALSE(renderer->RendererEnabled());
    EXPECT_EQ(ball->GetPosition(), at);  // stopped where it broke
}

TEST_F(PlayerTest, ThePiecesFlyOutFromTheCentreAlongTheirOffsets) {
    MakeBall();
    Start();
    Frames(20);  // rolled and turned: the offsets are still added as plain vectors
    // Read before the break, as the pieces' places are checked against the centre at that moment.
    const Vec3 centre = ball->GetPosition();
    ball->OnTriggerEnter(Obstacle("Cube"));
    const auto pieces = Pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        host::Rigidbody& piece = *pieces[i];
        EXPECT_TRUE(piece.Object().ActiveSelf());
        // Detached from the ball, so its transform no longer carries them along.
        EXPECT_EQ(piece.GetTransform().Parent(), nullptr);
        EXPECT_THAT(piece.GetTransform().Position(), Near(centre + kPieceOffsets[i]));
        // The ball has turned by about 133 degrees after 20 frames, yet the pieces start
        // unrotated, in line with offsets that are not turned either.
        EXPECT_EQ(piece.GetTransform().Rotation(), host::IdentityQuat());
        EXPECT_FALSE(piece.IsKinematic());
        // Impulse offset × 10 on a mass of 0.5.
        EXPECT_THAT(piece.Velocity(), Near(kPieceOffsets[i] * 20.0f));
    }
}

TEST_F(PlayerTest, AfterAContinueItWaitsOneSecondOfGameTimeThenRollsOnFromWhereItBroke) {
    MakeBall();
    Start();
    Frames(60);
    ball->OnTriggerEnter(Obstacle("Cube"));
    const float brokeAt = ball->GetPositionZ();
    host::Time::SetTimeScale(0.5f);  // slow motion: a game second takes two

    Events::OnContinue.Call();
    // The game stops counting as failed at once, while the ball itself stays broken until the wait
    // is over.
    EXPECT_FALSE(GameManager::IsGameFailed());
    EXPECT_TRUE(ball->IsBroken());
    EXPECT_TRUE(renderer->RendererEnabled());
    EXPECT_TRUE(cleaner->ActiveSelf());
    // The ball is drawn whole again during the wait, so its pieces must be gone by then.
    for (host::Rigidbody* piece : Pieces()) EXPECT_FALSE(piece->Object().ActiveSelf());

    ball->OnTriggerEnter(Obstacle("DuringTheWait"));  // still broken: ignored
    Frames(114);                                      // 0.95 s of game time
    EXPECT_TRUE(ball->IsBroken());
    EXPECT_FLOAT_EQ(ball->GetPositionZ(), brokeAt);
    // 122 frames at half speed make about 1.017 s of game time, just past the one-second wait.
    Frames(8);
    EXPECT_FALSE(ball->IsBroken());
    EXPECT_FALSE(cleaner->ActiveSelf());
    Frames(10);
    EXPECT_GT(ball->GetPositionZ(), brokeAt);
    // At half speed a frame moves the ball 0.05. About 12 frames have passed since the wait ended,
    // so it is some 0.6 further on; a jump ahead would break the bound.
    EXPECT_LT(ball->GetPositionZ(), brokeAt + 1.0f);
    EXPECT_EQ(Analytics("Lose"), 1);
}

TEST_F(PlayerTest, AtExactlyTheLevelLengthItHasNotFinished) {
    MakeBall();
    // No touch follows, so the ball does not roll and its position is exactly the one set below.
    Events::SceneLoaded.Call();
    EventTrace trace;
    ball->SetPositionZ(100.0f);
    Frames(1);
    EXPECT_EQ(EventTrace::Count("LevelFinished"), 0);
    // The smallest step past 100 must finish the level, while 100 itself must not.
    ball->SetPositionZ(100.001f);
    Frames(1);
    EXPECT_EQ(EventTrace::Count("LevelFinished"), 1);
}

TEST_F(PlayerTest, PassingTheLengthFinishesOnceAndTheBallRollsOn) {
    store->SetInt("level", 10001);  // index 2
    MakeBall();
    Start();
    ball->SetPositionZ(99.0f);
    EventTrace trace;
    // From 99 at 0.1 a frame, the ball passes 100 after about ten frames; the remaining fifty
    // would show a repeated finish.
    Frames(60);
    EXPECT_EQ(EventTrace::Count("LevelFinished"), 1);
    EXPECT_EQ(EventTrace::Count("GameSucceed"), 1);
    EXPECT_TRUE(GameManager::IsGameSucceed());
    ASSERT_EQ(analytics.Events().size(), 1u);
    EXPECT_EQ(analytics.Events()[0], (host::RecordedEvent{"Win", {{"levelIndex", 2}}}));
    // 99 plus a full second at 6 units: finishing does not slow the ball.
    EXPECT_NEAR(ball->GetPositionZ(), 105.0f, 1e-3f);
}

TEST_F(PlayerTest, AResetBringsItBackWholeFromEveryState) {
    MakeBall();
    // The states run one after another on the same ball, so each also starts from what the
    // previous reset left behind.
    const std::vector<std::pair<const char*, std::function<void()>>> states = {
        {"waiting", [] {}},
        {"rolling", [this] { Frames(10); }},
        {"broken", [this] { ball->OnTriggerEnter(Obstacle("Cube")); }},
        {"waiting to go",
         [this] {
             // The reset arrives while the one-second wait is still pending.
             ball->OnTriggerEnter(Obstacle("Cube"));
             Events::OnContinue.Call();
         }},
        {"finished",
         [this] {
             // Well past the length of 100, so the next frames finish the level.
             ball->SetPositionZ(150.0f);
             Frames(2);
         }},
    };
    for (const auto& [name, reach] : states) {
        Start();
        Frames(5);
        reach();
        // The reset moves the ball back but keeps its rotation, so the turn it had is remembered
        // for comparison.
        const host::Quat turned = ball->GetRotation();
        Events::GamePreReset.Call();
        EXPECT_EQ(ball->GetPosition(), Vec3(0, 0.5f, 0)) << name;
        EXPECT_EQ(ball->GetRotation(), turned) << name;
        EXPECT_FALSE(ball->IsBroken()) << name;
        EXPECT_TRUE(renderer->RendererEnabled()) << name;
        for (host::Rigidbody* piece : Pieces()) EXPECT_FALSE(piece->Object().ActiveSelf()) << name;
    }
}

TEST_F(PlayerTest, ABallWithoutPiecesBreaksByHidingItself) {
    // With an empty list of pieces, breaking, the event and the recovery must still work.
    MakeBall(false);
    Start();
    EventTrace trace;
    ball->OnTriggerEnter(Obstacle("Cube"));
    EXPECT_TRUE(ball->IsBroken());
    EXPECT_FALSE(renderer->RendererEnabled());
    EXPECT_EQ(EventTrace::Count("PlayerBroken"), 1);
    Events::OnContinue.Call();
    // One frame more than the second of waiting, at normal time scale.
    Frames(61);
    EXPECT_FALSE(ball->IsBroken());
}

TEST_F(PlayerTest, InPhysicsStandingObstaclesBreakTheBallAndTheRoadDoesNot) {
    UsePhysics();
    MakeBall();
    host::GameObject& road = Make("Road");
    road.SetLayer(10);
    road.GetTransform().SetPosition({0, -0.5f, 0});
    // The road's top is at -0.5 + 0.6 = 0.1 and the ball's lowest point at 0.5 - 0.42 = 0.08, so
    // they truly overlap and only the road being ignored keeps the ball whole.
    road.AddComponent<host::BoxCollider>().SetSize({10, 1.2f, 40});  // reaches into the ball
    Start();
    Frames(10);
    EXPECT_FALSE(ball->IsBroken());

    host::GameObject& cube = Make("Cube3");
    cube.SetLayer(11);
    // The ball covers up to 0.3 in the three frames below, which brings the cube's centre within
    // its radius of 0.42.
    cube.GetTransform().SetPosition(ball->GetPosition() + Vec3(0, 0, 0.6f));
    cube.AddComponent<host::BoxCollider>();
    // Without gravity the cube stays at the ball's height and does not drop out of its way.
    cube.AddComponent<host::Rigidbody>().SetUseGravity(false);
    Frames(3);
    EXPECT_TRUE(ball->IsBroken());
    ASSERT_EQ(analytics.Events().size(), 1u);
    // The obstacle's name is the second parameter, after the level index.
    EXPECT_EQ(std::get<std::string>(analytics.Events()[0].params[1].second), "Cube3");

    // The pieces, simulated now, fly apart along their offsets.
    const Vec3 centre = ball->GetPosition();
    Frames(6);
    for (std::size_t i = 0; i < kPieceOffsets.size(); ++i) {
        // Measured from where each piece began. The positive dot product asks only for the right
        // general direction, not for a distance.
        const Vec3 moved = Pieces()[i]->GetTransform().Position() - (centre + kPieceOffsets[i]);
        EXPECT_GT(glm::dot(moved, kPieceOffsets[i]), 0.0f) << "piece " << i;
    }
}

}  // namespace
}  // namespace gametest
