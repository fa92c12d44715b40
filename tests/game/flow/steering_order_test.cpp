// The drag reaches the hole in the frame it comes in, whatever the order of the scene's objects: the
// touch surface hands the frame's sample to the hole through the engine.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "game/app/game_session.h"
#include "game/copied_assets_fixture.h"
#include "game/flow/touchpad.h"
#include "game/hole/hole.h"
#include "host/app/input_script.h"
#include "host/app/script_player.h"
#include "host/core/json.h"

namespace gametest {
namespace {

class SteeringOrder : public quarro_test::CopiedAssets, public ::testing::WithParamInterface<bool> {
  protected:
    // Moves the InputManager object to the end of the scene's list, after the hole's holder.
    void PutTheInputManagerLast() {
        const auto file = root_ / "assets" / Quarro::GameSession::MainScene;
        host::Json scene = host::Json::parse(std::ifstream(file));
        host::Json& objects = scene["objects"];
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            if ((*it)["name"] != "InputManager") continue;
            const host::Json moved = *it;
            objects.erase(it);
            objects.push_back(moved);
            break;
        }
        ASSERT_EQ(objects.back()["name"], "InputManager");
        std::ofstream(file) << scene.dump(2);
        host::Resources::ClearCache();
    }
};

TEST_P(SteeringOrder, TheHoleMovesInTheDragsFrame) {
    if (GetParam()) PutTheInputManagerLast();
    Quarro::GameSession session(Quarro::SessionOptions{.dataDir = DataDir()});
    session.Frame();
    const auto* hole = session.Engine().FindComponent<Quarro::Hole>();
    const auto* pad = session.Engine().FindComponent<Quarro::Touchpad>();
    ASSERT_NE(hole, nullptr);
    ASSERT_NE(pad, nullptr);
    const host::InputScript script = host::InputScript::Parse("0 down 270 800\n1 drag 10 0\n", "drag.txt");
    host::ScriptPlayer player(script);
    player.Apply(session.Engine(), 0);
    session.Frame();
    const float before = hole->GetTransform().LocalPosition().x;
    player.Apply(session.Engine(), 1);
    session.Frame();
    EXPECT_NEAR(hole->GetTransform().LocalPosition().x - before,
                10.0f * Quarro::Touchpad::DragScale * pad->sensitivity, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(SceneOrders, SteeringOrder, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InputManagerLast" : "AsAuthored"; });

}  // namespace
}  // namespace gametest
