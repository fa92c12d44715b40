// The real scene, headless: scripted input rolls and steers as a player's finger would.
#include <gtest/gtest.h>

#include "game/ball/player.h"
#include "game/flow/game_manager.h"
#include "game/flow/input_manager.h"
#include "game/flow/touchpad.h"
#include "game/flow/world_fixture.h"
#include "game/generation/generation_manager.h"
#include "game/generation/random_generator.h"
#include "game/hole/hole.h"
#include "game/session_fixture.h"
#include "host/app/input_script.h"
#include "host/app/script_player.h"
#include "host/core/json.h"
#include "host/core/resources.h"
#include "host/core/screen.h"

namespace gametest {
namespace {

using Quarro::GameManager;
using Quarro::Player;

// The ball's speed as the main scene authors it.
float AuthoredSpeed() {
    const host::Json scene = host::Resources::LoadJson(Quarro::GameSession::MainScene);
    for (const host::Json& object : scene["objects"]) {
        for (const host::Json& component : object.value("components", host::Json::array())) {
            if (component["type"] == "Player") return component["speed"].get<float>();
        }
    }
    ADD_FAILURE() << "the main scene has no Player";
    return 0.0f;
}

class HeadlessPlay : public quarro_test::SessionTest {
  protected:
    void TearDown() override {
        if (session_) {
            const host::Engine::Scope use(session_->Engine());
            host::Engine& engine = session_->Engine();
            while (!engine.Roots().empty()) engine.DestroyImmediate(*engine.Roots().back());
            SubscriberBaseline::ExpectOnlySetUpsSubscribed(true);
            // No pointer of the engine's is left into the scene that went away.
            EXPECT_EQ(Player::GetInstance(), nullptr);
            EXPECT_EQ(Quarro::GenerationManager::Current().settings, nullptr);
            EXPECT_EQ(::RandomGenerator::Current().AllLevelInfo, nullptr);
        }
        quarro_test::SessionTest::TearDown();
    }

    void Play(const host::InputScript& script, int frames) {
        host::ScriptPlayer player(script);
        for (int frame = 0; frame < frames; ++frame) {
            player.Apply(session_->Engine(), frame);
            session_->Frame();
            z_.push_back(Player::GetInstance()->GetPositionZ());
        }
    }
    std::vector<float> z_;
};

TEST_F(HeadlessPlay, ATapThatNeverSteersRunsTheBallForwardAtItsAuthoredSpeed) {
    Start();
    const float speed = AuthoredSpeed();
    ASSERT_GT(speed, 0.0f);
    ASSERT_EQ(Player::GetInstance()->speed, speed);
    const auto* hole = session_->Engine().FindComponent<Quarro::Hole>();
    ASSERT_NE(hole, nullptr);
    const host::Vec3 holeBefore = hole->GetTransform().LocalPosition();

    // Three seconds: the ball stays short of the first group.
    Play(host::InputScript::Parse("0 down 270 800\n1 up\n", "tap.txt"), 180);

    ASSERT_EQ(z_.size(), 180u);
    for (std::size_t f = 1; f < z_.size(); ++f) {
        EXPECT_NEAR(z_[f] - z_[f - 1], speed / 60.0f, 1e-4f) << "frame " << f;
    }
    EXPECT_NEAR(z_.back(), speed * 3.0f, 1e-3f);
    Player& ball = *Player::GetInstance();
    EXPECT_FLOAT_EQ(ball.GetPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(ball.GetPositionY(), 0.5f);
    EXPECT_TRUE(GameManager::IsGameStarted());
    EXPECT_FALSE(GameManager::IsGameFailed());
    EXPECT_EQ(hole->GetTransform().LocalPosition(), holeBefore);
}

TEST_F(HeadlessPlay, DraggingRightAndUpTheScreenMovesTheHoleRightAndAway) {
    Start();
    Frames(1);
    const auto* hole = session_->Engine().FindComponent<Quarro::Hole>();
    const auto* pad = session_->Engine().FindComponent<Quarro::Touchpad>();
    ASSERT_NE(pad, nullptr);
    const float step = 10.0f * Quarro::Touchpad::DragScale * pad->sensitivity;
    const host::Vec3 before = hole->GetTransform().LocalPosition();
    // Surface pixels have y down: 10 to the right and 10 up the screen.
    Play(host::InputScript::Parse("0 down 270 800\n1 drag 10 -10\n", "drag.txt"), 2);
    EXPECT_NEAR(Quarro::InputManager::GetHorizontal(), step, 1e-5f);
    EXPECT_NEAR(Quarro::InputManager::GetVertical(), step, 1e-5f);
    Frames(2);  // each new value moves the hole once, at most a frame late
    const host::Vec3 after = hole->GetTransform().LocalPosition();
    EXPECT_NEAR(after.x - before.x, step, 1e-5f);
    EXPECT_NEAR(after.z - before.z, step, 1e-5f);
    EXPECT_FLOAT_EQ(after.y, before.y);
}

// A scripted gesture played on the real scene in a window of the given size, and how far it must move
// the hole, in surface pixels (x right, y up the screen).
struct GestureCase {
    const char* name;
    int width, height;
    const char* script;
    host::Vec2 travel;
};

class ScriptedDrag : public HeadlessPlay, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(ScriptedDrag, MovesTheHoleByTheWholeGesture) {
    const GestureCase& c = GetParam();
    Start();
    host::Screen::SetSize(c.width, c.height);
    const auto* hole = session_->Engine().FindComponent<Quarro::Hole>();
    const auto* pad = session_->Engine().FindComponent<Quarro::Touchpad>();
    ASSERT_NE(pad, nullptr);
    const host::Vec3 before = hole->GetTransform().LocalPosition();
    // Two frames more than the script: each value moves the hole once, at most a frame late.
    const host::InputScript script = host::InputScript::Parse(c.script, "gesture.txt");
    Play(script, script.Events().back().frame + 3);
    const host::Vec3 moved = hole->GetTransform().LocalPosition() - before;
    const float unit = Quarro::Touchpad::DragScale * pad->sensitivity;
    EXPECT_NEAR(moved.x, c.travel.x * unit, 1e-4f);
    EXPECT_NEAR(moved.z, c.travel.y * unit, 1e-4f);
}

// 20 frames of a finger moving 3 pixels right and 2 up the screen in each.
constexpr const char* SteadyDrag =
    "0 down 270 720\n"
    "1 drag 3 -2\n2 drag 3 -2\n3 drag 3 -2\n4 drag 3 -2\n5 drag 3 -2\n6 drag 3 -2\n7 drag 3 -2\n"
    "8 drag 3 -2\n9 drag 3 -2\n10 drag 3 -2\n11 drag 3 -2\n12 drag 3 -2\n13 drag 3 -2\n14 drag 3 -2\n"
    "15 drag 3 -2\n16 drag 3 -2\n17 drag 3 -2\n18 drag 3 -2\n19 drag 3 -2\n20 drag 3 -2\n";

INSTANTIATE_TEST_SUITE_P(
    Gestures, ScriptedDrag,
    ::testing::Values(GestureCase{"ASteadyDragMovesTheHoleInEveryFrame", 540, 960, SteadyDrag, {60, 40}},
                      GestureCase{"TheSameGestureOnAWindowTwiceTheSize", 1080, 1920, SteadyDrag, {60, 40}},
                      GestureCase{"FourMotionsInOneFrame",
                                  540,
                                  960,
                                  "0 down 270 720\n1 drag 5 -1\n1 drag 6 -2\n1 drag 4 0\n1 drag 5 -3\n",
                                  {20, 6}},
                      GestureCase{
                          "OneMotionWithTheirSum", 540, 960, "0 down 270 720\n1 drag 20 -6\n", {20, 6}},
                      GestureCase{"FourMotionsInOneFrameOnAHighDensityWindow",
                                  1080,
                                  1920,
                                  "0 down 270 720\n1 drag 5 -1\n1 drag 6 -2\n1 drag 4 0\n1 drag 5 -3\n",
                                  {20, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gametest
