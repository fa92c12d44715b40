/*
 * Builds a small tree of program and asset folders in the temporary directory and asks
 * AssetRoot::Find where the assets are. A folder counts when it holds the probe file, here
 * scenes/main.json. An override is the only place looked at when there is one; otherwise the
 * search tries folders relative to the program and, for a program inside the build tree, the
 * source assets. The list of searched folders is compared as well as the result, because the
 * failure message is made from it.
 */
#include "host/core/asset_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using host::AssetRoot;
using host::AssetRootPlaces;

// A fake machine: an installed program under usr/games with its assets under usr/share/games, one of an
// earlier version under opt/bin with them under opt/share/quarro/assets, and a build tree with the
// program in build/app beside a source tree.
class AssetRootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A random name keeps runs at the same time apart. The programs themselves are not
        // created: the search works from their paths alone.
        top_ = fs::temp_directory_path() / ("quarro-assetroot-" + std::to_string(std::random_device{}()));
        for (const char* dir :
             {"usr/games", "usr/share/games/quarro/scenes", "opt/bin", "opt/share/quarro/assets/scenes",
              "src/assets/scenes", "build/app", "elsewhere/scenes", "empty"}) {
            fs::create_directories(top_ / dir);
        }
        // The folder "empty" and the build tree get no probe, so the search has to pass over them.
        for (const char* file :
             {"usr/share/games/quarro/scenes/main.json", "opt/share/quarro/assets/scenes/main.json",
              "src/assets/scenes/main.json", "elsewhere/scenes/main.json"}) {
            std::ofstream(top_ / file) << "{}";
        }
    }
    void TearDown() override { fs::remove_all(top_); }

    AssetRootPlaces Places(const fs::path& program) const {
        AssetRootPlaces places;
        // Left unset for an unknown program. Joining an empty path to top_ would instead name the
        // top folder as the program.
        if (!program.empty()) places.program = top_ / program;
        // Taken from the folder of the program: usr/games with ../share/games/quarro gives
        // usr/share/games/quarro. The order is the order of the search.
        places.installedFromProgram = {"../share/games/quarro", "../share/quarro/assets"};
        places.buildTree = top_ / "build";
        places.sourceAssets = top_ / "src/assets";
        return places;
    }

    fs::path top_;
};

TEST_F(AssetRootTest, SearchesInOrderAndStopsAtTheFirstFolderWithTheProbe) {
    struct Case {
        const char* what;
        const char* program;
        std::optional<fs::path> override;  // relative to top_
        std::optional<const char*> found;  // relative to top_
        // The folders tried, in order, ending with the one found if there is one.
        std::vector<const char*> searched;
    };
    const Case cases[] = {
        {"installed program", "usr/games/quarro", {}, "usr/share/games/quarro", {"usr/share/games/quarro"}},
        {"assets where an earlier version put them",
         "opt/bin/quarro",
         {},
         "opt/share/quarro/assets",
         {"opt/share/games/quarro", "opt/share/quarro/assets"}},
        {"program in its build tree",
         "build/app/quarro",
         {},
         "src/assets",
         {"build/share/games/quarro", "build/share/quarro/assets", "src/assets"}},
        // A copy outside the build tree must not fall back on the sources.
        {"stray copy", "elsewhere/quarro", {}, {}, {"share/games/quarro", "share/quarro/assets"}},
        {"override wins", "usr/games/quarro", fs::path("elsewhere"), "elsewhere", {"elsewhere"}},
        {"wrong override is not replaced", "usr/games/quarro", fs::path("empty"), {}, {"empty"}},
        {"unknown program", "", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetRootPlaces places = Places(c.program);
        if (c.override) places.override = top_ / *c.override;
        const auto search = AssetRoot::Find(places, "scenes/main.json");
        // Stops the test on a mismatch, because the next lines read the found root and would
        // otherwise read an empty optional.
        ASSERT_EQ(search.root.has_value(), c.found.has_value());
        if (c.found) {
            EXPECT_EQ(*search.root, top_ / *c.found);
        }
        std::vector<fs::path> expected;
        for (const char* s : c.searched) expected.push_back(top_ / s);
        // Paths compare by their parts and not by what they lead to, so the search has to report
        // usr/share/games/quarro and not usr/games/../share/games/quarro.
        EXPECT_EQ(search.searched, expected);
    }
}

TEST_F(AssetRootTest, FailureNamesEverySearchedFolderAndTheVariable) {
    AssetRootPlaces places = Places("elsewhere/quarro");
    // With an override set, the message has to name that folder and the variable a user can
    // correct.
    places.override = top_ / "empty";
    const auto search = AssetRoot::Find(places, "scenes/main.json");
    ASSERT_FALSE(search.root);
    const std::string message = search.Failure();
    EXPECT_NE(message.find((top_ / "empty").string()), std::string::npos) << message;
    EXPECT_NE(message.find("QUARRO_ASSETS"), std::string::npos) << message;
}

TEST_F(AssetRootTest, ARelativeOverrideIsTakenFromTheCurrentFolder) {
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process. It is put back before the assertions, so a
    // failing one cannot leave later tests in a folder that TearDown removes.
    fs::current_path(top_);
    AssetRootPlaces places = Places("usr/games/quarro");
    places.override = "elsewhere";
    const auto search = AssetRoot::Find(places, "scenes/main.json");
    fs::current_path(before);
    ASSERT_TRUE(search.root);
    EXPECT_TRUE(search.root->is_absolute());
    // Compares the folders themselves and not their spelling, as the temporary directory may be
    // reached through a symbolic link that the current path shows resolved.
    EXPECT_TRUE(fs::equivalent(*search.root, top_ / "elsewhere"));
}

}  // namespace
