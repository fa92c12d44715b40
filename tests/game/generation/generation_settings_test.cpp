// Loading the generation settings: every malformed file stops loading with an error naming the file
// and the field, and a damaged settings file stops start-up cleanly.
#include <gtest/gtest.h>

#include "game/copied_assets_fixture.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/core/temp_assets.h"
#include "game/app/game_session.h"
#include "game/app/quarro_app.h"
#include "game/app/registration.h"
#include "game/generation/generation_settings.h"
#include "host/core/asset_error.h"
#include "host/core/engine.h"
#include "host/core/log.h"

namespace gametest {
namespace {

using Quarro::GenerationSettings;

// Relative to the asset directory. The same text is expected back from the error's File().
const char* kFile = "settings/generation.json";

// A valid file with `levels` levels; `replace` swaps one fragment of it for a damaged one.
std::string SettingsText(int levels, const std::string& find = "", const std::string& replace = "") {
    // Names count from 1, so index 5 is "Level 6". With zero levels the list stays empty and the
    // text ends in "levels": [], the fragment that LevelsNotAList replaces.
    std::string list;
    for (int i = 0; i < levels; ++i) {
        if (i > 0) list += ", ";
        list += R"({"name": "Level )" + std::to_string(i + 1) +
                R"(", "obstaclesTemplates": ["prefabs/groups/g.json"]})";
    }
    // The damaged cases search for fragments of this text character by character, so a change of
    // spacing or field order here has to be repeated in them.
    std::string text = R"({"assetType": "GenerationSettings", "startRoadPosition": -10, "roadLength": 20,
        "startObstaclesPosition": 40, "distanceBetweenObstacles": 30, "levels": [)" +
                       list + "]}";
    // An empty find leaves the file valid. Otherwise only the first match is replaced, which is
    // why damage to a template is reported under levels[0] although the five levels share the same
    // text.
    if (!find.empty()) {
        const auto at = text.find(find);
        // ASSERT cannot be used in a function that returns a value. A fragment that is not found
        // is reported here, and replace then throws because npos lies past the end of the text.
        EXPECT_NE(at, std::string::npos) << find;
        text.replace(at, find.size(), replace);
    }
    return text;
}

// Loads settings without building a game world. The one group prefab that the generated levels
// refer to is written up front, so a failing load can only come from the damage under test.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        Quarro::RegisterAllTypes();
        // The echo switch is process-wide, so TearDown turns it on again.
        host::Log::SetEcho(false);
        assets.Write("prefabs/groups/g.json", R"({"name": "G"})");
    }
    void TearDown() override { host::Log::SetEcho(true); }

    testsupport::TempAssets assets;
};

TEST_F(SettingsFile, AValidFileGivesItsNumbersAndLevels) {
    // Six levels, one more than the required five, show that the count comes from the file.
    assets.Write(kFile, SettingsText(6));
    const auto& s = host::Resources::Load<GenerationSettings>(kFile);
    EXPECT_EQ(s.startRoadPosition, -10);
    EXPECT_EQ(s.roadLength, 20);
    EXPECT_EQ(s.startObstaclesPosition, 40);
    EXPECT_EQ(s.distanceBetweenObstacles, 30);
    // Stops the test before levels[5] is read from a list that is too short.
    ASSERT_EQ(s.levels.size(), 6u);
    EXPECT_EQ(s.levels[5].name, "Level 6");
    ASSERT_EQ(s.levels[5].obstaclesTemplates.size(), 1u);
    // The path in the file has become a loaded template, recognised by the name inside its prefab.
    EXPECT_EQ(s.levels[5].obstaclesTemplates[0]->Name(), "G");
}

// The field is the full path to the damaged value, such as levels[0].obstaclesTemplates[0]. The
// problem is only a part of the message, so the wording around it may change.
struct BadCase {
    const char* name;
    std::string text;
    std::string field;
    std::string problem;
};

// A class of its own, so that the plain tests on SettingsFile run once and without a parameter.
class MalformedSettings : public SettingsFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(MalformedSettings, FailWithTheFileAndTheField) {
    const BadCase& c = GetParam();
    assets.Write(kFile, c.text);
    try {
        host::Resources::Load<GenerationSettings>(kFile);
        // Reached only when the damaged file loads. An exception of another type is not caught
        // below and fails the test through the framework.
        FAIL() << "loaded";
    } catch (const host::AssetError& e) {
        EXPECT_EQ(e.File(), kFile);
        EXPECT_EQ(e.Field(), c.field);
        EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
    }
}

// Each damaged text remains valid JSON, so it is the settings check that fails and not the parser.
// MissingRoadLength removes the key together with its comma. MissingLevels renames the key to x,
// and the absent levels must be reported rather than the unknown x. UnknownField keeps the correct
// roadLength beside the misspelt one, leaving the extra name as the only thing wrong.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedSettings,
    ::testing::Values(
        BadCase{"FourLevels", SettingsText(4), "levels", "needs at least 5 levels, has 4"},
        BadCase{"NoLevels", SettingsText(0), "levels", "needs at least 5 levels, has 0"},
        BadCase{"MissingRoadLength", SettingsText(5, R"("roadLength": 20,)", ""), "roadLength",
                "missing field"},
        BadCase{"MissingLevels", SettingsText(5, R"(, "levels": [)", R"(, "x": [)"), "levels",
                "missing field"},
        BadCase{"RoadLengthAsText", SettingsText(5, R"("roadLength": 20)", R"("roadLength": "20")"),
                "roadLength", "expected an integer"},
        BadCase{"FractionalSpacing",
                SettingsText(5, R"("distanceBetweenObstacles": 30)", R"("distanceBetweenObstacles": 2.5)"),
                "distanceBetweenObstacles", "expected an integer"},
        BadCase{"ZeroRoadLength", SettingsText(5, R"("roadLength": 20)", R"("roadLength": 0)"), "roadLength",
                "must be positive"},
        BadCase{"LevelsNotAList", SettingsText(0, R"("levels": [])", R"("levels": {})"), "levels",
                "expected an array"},
        BadCase{"TemplatesNotAList",
                SettingsText(5, R"("obstaclesTemplates": ["prefabs/groups/g.json"]})",
                             R"("obstaclesTemplates": 3})"),
                "levels[0].obstaclesTemplates", "expected an array"},
        BadCase{"MissingTemplateFile", SettingsText(5, "prefabs/groups/g.json", "prefabs/groups/none.json"),
                "levels[0].obstaclesTemplates[0]", "cannot open"},
        BadCase{"NullTemplate", SettingsText(5, R"("prefabs/groups/g.json")", "null"),
                "levels[0].obstaclesTemplates[0]", "must not be null"},
        BadCase{"UnknownField",
                SettingsText(5, R"("roadLength": 20)", R"("roadLength": 20, "roadLenght": 20)"), "roadLenght",
                "unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFile, ANullTemplateInTheRandomPoolFailsTheSceneLoadNamingTheEntry) {
    // The first entry is valid and the second is null, so the reported index has to be 1 and not
    // merely the start of the list.
    assets.Write("scenes/pool.json", R"({"objects": [{"name": "RandomGenerator", "components": [
        {"type": "RandomGenerator", "allLevelInfo": ["prefabs/groups/g.json", null]}]}]})");
    host::Engine engine;
    try {
        host::Resources::LoadScene(engine, "scenes/pool.json");
        FAIL() << "loaded";
    } catch (const host::AssetError& e) {
        // The error names the scene file that holds the list, with a path running through object,
        // component and field down to the entry.
        EXPECT_EQ(e.File(), "scenes/pool.json");
        EXPECT_EQ(e.Field(), "objects[0].components[0].allLevelInfo[1]");
    }
}

// The real content with a damaged settings file: start-up stops with a message, nothing crashes.
class DamagedStartUp : public quarro_test::CopiedAssets {
  protected:
    // Applies one replacement to the copied settings file.
    void Damage(const std::string& find, const std::string& replace) { Edit(kFile, find, replace); }
};

TEST_F(DamagedStartUp, TheSessionRefusesToStartNamingTheFileAndField) {
    // Renaming the key makes one field missing and another unknown; the missing one is what must
    // be reported.
    Damage("\"roadLength\"", "\"roadLengthTypo\"");
    try {
        // The constructor itself has to throw. The data directory lies under the copied root,
        // which keeps anything the session stores away from the real content.
        Quarro::GameSession session(Quarro::SessionOptions{.dataDir = root_ / "data"});
        FAIL() << "started";
    } catch (const host::AssetError& e) {
        EXPECT_EQ(e.File(), kFile);
        EXPECT_EQ(e.Field(), "roadLength");
    }
}

TEST_F(DamagedStartUp, TheExecutableExitsWithTheBadInputCodeAndTheMessage) {
    // Drop every level but the first: a settings file with fewer than five levels.
    Damage("\"levels\": [", "\"levels\": [], \"unused\": [");
    std::string data = (root_ / "data").string();
    std::vector<std::string> args = {"quarro", "--headless", "--frames", "5", "--data-dir", data};
    std::vector<char*> argv;
    // The pointers refer to the strings' own buffers, so args must be complete before this loop
    // and stay unchanged until RunApp returns.
    for (std::string& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    // Here the load error must not escape as an exception: it has to come back as an exit code,
    // with the message on stderr. The capture therefore starts before the call and is read
    // straight after it.
    const int code = Quarro::RunApp(static_cast<int>(argv.size()), argv.data());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("settings/generation.json"), std::string::npos) << err;
}

}  // namespace
}  // namespace gametest
