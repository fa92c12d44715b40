// The real content with one fault brought in: start-up (the session and the check of every group it can
// place) stops with an error naming the file and the field, whichever level or pool entry the faulty
// group belongs to, and the executable exits with 2.
#include <gtest/gtest.h>

#include <unistd.h>
#include "game/copied_assets_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/app/game_session.h"
#include "game/app/quarro_app.h"
#include "game/generation/template_check.h"
#include "host/core/asset_error.h"
#include "host/core/log.h"
#include "host/core/resources.h"

namespace gametest {
namespace {

// Changes one thing in the fixture's copy of the game's assets, then starts the game on it and
// looks at the host::AssetError that comes out. Most tests alter or delete a file and hand the
// expected file, field and message text to a shared helper. The tests whose field is matched only
// in part catch the error themselves, and one goes through RunApp to see the exit code and stderr.
// The last test starts on unaltered content, which shows that the failures come from the edits.
class FaultyContent : public quarro_test::CopiedAssets {
  protected:
    // Either the session's constructor or the check may throw, and callers are not told which. The
    // session is local, so it is gone again before the next case starts.
    static void StartUp(const std::filesystem::path& dataDir) {
        Quarro::GameSession session(Quarro::SessionOptions{.dataDir = dataDir});
        Quarro::TemplateCheck::Run(session.Engine());
    }

    // File and field must match exactly, while `problem` need only occur in the message; an empty
    // `field` means the error must name none. The checks are non-fatal, so a caller's loop goes on
    // to restore its file after a mismatch. An exception of another type is not caught here and
    // fails the test.
    void ExpectStartUpFails(const std::string& file, const std::string& field, const std::string& problem) {
        try {
            StartUp(DataDir());
            ADD_FAILURE() << "started";
        } catch (const host::AssetError& e) {
            EXPECT_EQ(e.File(), file) << e.what();
            EXPECT_EQ(e.Field(), field) << e.what();
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }
};

// The first group of the first level is built at start-up anyway; these groups are not.
TEST_F(FaultyContent, AnUnknownObstacleTypeInALaterLevelsGroup) {
    Edit("prefabs/groups/turning_cubes.json", "\"obstaclesType\": 0", "\"obstaclesType\": 8");
    ExpectStartUpFails("prefabs/groups/turning_cubes.json", "components[0].obstaclesType",
                       "unknown obstacle type 8");
}

TEST_F(FaultyContent, FewerRotationsThanPositionsInAPoolGroup) {
    // Puts one rotation in front of the first, whose opening bracket is given back, so 10 entries
    // become 11 against 10 positions. The search text includes the line break and indentation,
    // which ties it to the layout of the JSON.
    Edit("prefabs/groups/pin_lanes.json", "\"rotations\": [\n        [",
         "\"rotations\": [\n        [0, 0, 0], [");
    ExpectStartUpFails("prefabs/groups/pin_lanes.json", "components[0].rotations",
                       "has 11 entries but positions has 10");
}

TEST_F(FaultyContent, AMissingGroupOfAnAuthoredLevel) {
    Remove("prefabs/groups/prism_zigzag.json");
    // The error is expected against the file that lists the group, not the deleted one, which
    // appears only in the message. The indices follow the order of entries in generation.json.
    ExpectStartUpFails("settings/generation.json", "levels[2].obstaclesTemplates[4]", "prism_zigzag.json");
}

TEST_F(FaultyContent, AMissingGroupOfTheRandomPool) {
    Remove("prefabs/groups/pin_triangle_rings.json");
    try {
        StartUp(DataDir());
        ADD_FAILURE() << "started";
    } catch (const host::AssetError& e) {
        EXPECT_EQ(e.File(), Quarro::GameSession::MainScene) << e.what();
        EXPECT_NE(e.Field().find("allLevelInfo[17]"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("pin_triangle_rings.json"), std::string::npos) << e.what();
    }
}

TEST_F(FaultyContent, AShaderIncludeThatIsMissing) {
    // The edit is in the shader, but the error belongs to the material that uses it; road.frag is
    // named only in the message.
    Edit("shaders/road.frag", "#include \"include/lighting.glsl\"", "#include \"include/missing.glsl\"");
    ExpectStartUpFails("materials/road.json", "shader", "road.frag: cannot include \"include/missing.glsl\"");
}

TEST_F(FaultyContent, AGroupOfAnObstacleKindNoTemplateMakes) {
    Remove("prefabs/obstacles/small_pin.json");
    ExpectStartUpFails("prefabs/groups/pin_bowling.json", "obstaclesType",
                       "no template under prefabs/ makes obstacles of type 5");
}

TEST_F(FaultyContent, NestingTooDeepForTheReaders) {
    std::string deep = "{\"name\": \"Deep\"";
    // Each round opens an array and an object, so the nesting reaches 1 + 2 * 5000 = 10001 levels.
    // The loop below closes them all, leaving depth as the only fault.
    for (int i = 0; i < 5000; ++i) deep += ", \"children\": [{\"name\": \"Deeper\"";
    for (int i = 0; i < 5000; ++i) deep += "}]";
    deep += "}";
    std::ofstream(root_ / "assets" / "prefabs" / "deep.json") << deep;
    host::Resources::ClearCache();
    ExpectStartUpFails("prefabs/deep.json", "", "nested deeper than 64 levels");
}

TEST_F(FaultyContent, TheExecutableExitsWithTheBadInputCodeNamingTheGroup) {
    Edit("prefabs/groups/crystal_ring.json", "\"obstaclesType\": 2", "\"obstaclesType\": -1");
    std::vector<std::string> args = {"quarro", "--headless", "--frames",
                                     "5",      "--data-dir", DataDir().string()};
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, so `args` must not grow or go away before
    // RunApp returns.
    for (std::string& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    const int code = Quarro::RunApp(static_cast<int>(argv.size()), argv.data());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("prefabs/groups/crystal_ring.json: components[0].obstaclesType"), std::string::npos)
        << err;
}

// Faults in content the game reads only when it first needs it (a pooled obstacle, the road) or that
// the JSON reader itself trips over: all stop start-up with the file and the field.
// A negative reward would take coins for a completed level or a claim.
TEST_F(FaultyContent, ANegativeRewardIsRefusedNamingItsField) {
    const struct {
        const char* find;
        const char* replace;
        const char* field;
    } cases[] = {
        {"\"coinsReward\": 100", "\"coinsReward\": -100", "coinsReward"},
        {"\"rewards\": [\n        50,", "\"rewards\": [\n        -1000,", "rewards[0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Edit(Quarro::GameSession::MainScene, c.find, c.replace);
        try {
            StartUp(DataDir());
            ADD_FAILURE() << "started";
        } catch (const host::AssetError& e) {
            EXPECT_EQ(e.File(), Quarro::GameSession::MainScene) << e.what();
            // Only the end of the path is compared, so the test does not depend on where in the
            // scene the component sits.
            EXPECT_TRUE(e.Field().ends_with(c.field)) << e.what();
            EXPECT_NE(std::string(e.what()).find("cannot be negative"), std::string::npos) << e.what();
        }
        // Without this the second case would still hold the first one's negative reward and could
        // stop on that instead.
        Restore(Quarro::GameSession::MainScene);
    }
}

TEST_F(FaultyContent, EveryFaultOfAnyTemplateOrAssetStopsStartUp) {
    struct Case {
        const char* name;
        const char* file;
        const char* find;
        const char* replace;
        const char* field;
        const char* problem;
    };
    // 1e400 is beyond even a double, so parsing fails before a field is known; the added "m" key
    // takes the remaining digits of the old number and keeps the JSON well formed. 1e39 fits a
    // double but not a float (about 3.4e38), so the field can be named. 4294967306 is 2^32 + 10,
    // which cut to 32 bits would pass for layer 10.
    const Case cases[] = {
        {"a number beyond any range", "prefabs/obstacles/small_pin.json", "\"mass\": 0.",
         "\"mass\": 1e400, \"m\": 0.", "", "number overflow"},
        {"a number beyond a float", "prefabs/obstacles/prism.json", "\"mass\": 1.0", "\"mass\": 1e39",
         "components[3].mass", "number out of range"},
        {"a mass as text in a pooled obstacle", "prefabs/obstacles/crystal.json", "\"mass\": 0.8",
         "\"mass\": \"heavy\"", "components[3].mass", "expected a number"},
        {"a template name that is no text", "prefabs/obstacles/cube.json", "\"name\": \"ObstacleCube\"",
         "\"name\": 7", "name", "expected a string"},
        {"a layer beyond int", "prefabs/road.json", "\"layer\": \"Road\",", "\"layer\": 4294967306,", "layer",
         "layer out of range"},
        {"a colour beyond a float", "materials/road.json", "[0.66", "[1e39", "colors._Color",
         "number out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit(c.file, c.find, c.replace);
        ExpectStartUpFails(c.file, c.field, c.problem);
        Restore(c.file);
    }
}

TEST_F(FaultyContent, TheRealContentPassesAndTheCheckLeavesTheSceneAsItWas) {
    Quarro::GameSession session(Quarro::SessionOptions{.dataDir = DataDir()});
    // Counted once the session is up, so the comparison covers only what the check adds or removes
    // at the top level of the scene.
    const std::size_t roots = session.Engine().Roots().size();
    Quarro::TemplateCheck::Run(session.Engine());
    EXPECT_EQ(session.Engine().Roots().size(), roots);
}

}  // namespace
}  // namespace gametest
