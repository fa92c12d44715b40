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
#include "game/app/group_template_check.h"
#include "game/app/quarro_app.h"
#include "host/core/asset_error.h"
#include "host/core/log.h"
#include "host/core/resources.h"

namespace gametest {
namespace {

class FaultyContent : public quarro_test::CopiedAssets {
  protected:
    static void StartUp(const std::filesystem::path& dataDir) {
        Quarro::GameSession session(Quarro::SessionOptions{.dataDir = dataDir});
        Quarro::GroupTemplateCheck::Run(session.Engine());
    }

    void ExpectStartUpFails(const std::string& file, const std::string& field, const std::string& problem) {
        try {
            StartUp(root_ / "data");
            ADD_FAILURE() << "started";
        } catch (const host::AssetError& e) {
            EXPECT_EQ(e.File(), file) << e.what();
            EXPECT_EQ(e.Field(), field) << e.what();
            EXPECT_NE(std::string(e.what()).find(problem), std::string::npos) << e.what();
        }
    }

    std::filesystem::path root_;
};

// The first group of the first level is built at start-up anyway; these groups are not.
TEST_F(FaultyContent, AnUnknownObstacleTypeInALaterLevelsGroup) {
    Edit("prefabs/groups/turning_cubes.json", "\"obstaclesType\": 0", "\"obstaclesType\": 8");
    ExpectStartUpFails("prefabs/groups/turning_cubes.json", "components[0].obstaclesType",
                       "unknown obstacle type 8");
}

TEST_F(FaultyContent, FewerRotationsThanPositionsInAPoolGroup) {
    Edit("prefabs/groups/pin_lanes.json", "\"rotations\": [\n        [",
         "\"rotations\": [\n        [0, 0, 0], [");
    ExpectStartUpFails("prefabs/groups/pin_lanes.json", "components[0].rotations",
                       "has 11 entries but positions has 10");
}

TEST_F(FaultyContent, AMissingGroupOfAnAuthoredLevel) {
    Remove("prefabs/groups/prism_zigzag.json");
    ExpectStartUpFails("settings/generation.json", "levels[2].obstaclesTemplates[4]", "prism_zigzag.json");
}

TEST_F(FaultyContent, AMissingGroupOfTheRandomPool) {
    Remove("prefabs/groups/hand_placed_slalom.json");
    try {
        StartUp(root_ / "data");
        ADD_FAILURE() << "started";
    } catch (const host::AssetError& e) {
        EXPECT_EQ(e.File(), Quarro::GameSession::MainScene) << e.what();
        EXPECT_NE(e.Field().find("allLevelInfo[17]"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("hand_placed_slalom.json"), std::string::npos) << e.what();
    }
}

TEST_F(FaultyContent, TheExecutableExitsWithTheBadInputCodeNamingTheGroup) {
    Edit("prefabs/groups/crystal_ring.json", "\"obstaclesType\": 2", "\"obstaclesType\": -1");
    std::vector<std::string> args = {"quarro", "--headless", "--frames",
                                     "5",      "--data-dir", (root_ / "data").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    const int code = quarro::RunApp(static_cast<int>(argv.size()), argv.data());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("prefabs/groups/crystal_ring.json: components[0].obstaclesType"), std::string::npos)
        << err;
}

TEST_F(FaultyContent, TheRealContentPassesAndTheCheckLeavesTheSceneAsItWas) {
    Quarro::GameSession session(Quarro::SessionOptions{.dataDir = root_ / "data"});
    const std::size_t roots = session.Engine().Roots().size();
    Quarro::GroupTemplateCheck::Run(session.Engine());
    EXPECT_EQ(session.Engine().Roots().size(), roots);
}

}  // namespace
}  // namespace gametest
