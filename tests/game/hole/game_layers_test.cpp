// The layer numbers the code uses against the names the physics file gives them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/hole/game_layers.h"
#include "host/core/asset_error.h"
#include "host/core/engine.h"
#include "host/core/json.h"
#include "host/physics/physics_settings.h"

namespace {

using host::PhysicsSettings;
using Quarro::GameLayers;

TEST(GameLayersTest, TheProjectFileNamesEveryNumberAsTheCodeDoes) {
    const host::Engine engine;  // the layer names are its own
    // The real asset is read from disk, so an edit to a layer name or number in it that the game
    // does not share fails here.
    std::ifstream in(std::string(QUARRO_ASSET_DIR) + "/physics.json");
    const PhysicsSettings settings = PhysicsSettings::Parse(host::Json::parse(in), "physics.json");
    EXPECT_NO_THROW(GameLayers::CheckNames(settings, "physics.json"));
}

TEST(GameLayersTest, AFileThatDisagreesIsRefusedNamingFileFieldAndLayer) {
    const host::Engine engine;
    const std::string agreeing = R"({"index": 8, "name": "Magnet"}, {"index": 9, "name": "HoleLayerChanger"},
        {"index": 11, "name": "ObstacleOutHole"}, {"index": 12, "name": "ObstacleInHole"})";
    // The two entries fail in different ways. The first has the right name under 13, so the
    // message reports that number; the second keeps number 10 but misspells the name, and the
    // check, which looks up by name, reports it as absent.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"index": 13, "name": "Road"})",
         "physics.json: layers: \"Road\" is layer 13 here; the game uses layer 10 as \"Road\""},
        {R"({"index": 10, "name": "Roads"})",
         "physics.json: layers: no layer is named \"Road\"; the game uses layer 10 as \"Road\""},
    };
    for (const auto& [road, message] : cases) {
        SCOPED_TRACE(road);
        // The other four layers agree in both cases, which leaves the road entry as the only
        // possible cause of the refusal.
        const std::string text = R"({"layers": [)" + agreeing + ", " + road + R"(], "collisions": []})";
        const PhysicsSettings settings = PhysicsSettings::Parse(host::Json::parse(text), "physics.json");
        // Caught by hand because the message matters as well as the type; a call that returns
        // normally lands on the explicit failure.
        try {
            GameLayers::CheckNames(settings, "physics.json");
            ADD_FAILURE() << "accepted";
        } catch (const host::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
