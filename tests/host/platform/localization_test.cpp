/*
 * Looks up texts by key in per-language tables, read from JSON files or given as maps, and follows
 * what happens as the language changes. A missing text falls back to English and then to the key
 * itself, with one warning per key and language. The version number rises only on a successful
 * change, so users of the texts can tell when to refresh. One case checks the language files that
 * ship with the program.
 */
#include <gtest/gtest.h>

#include <set>

#include "host/core/asset_error.h"
#include "host/core/log.h"
#include "host/core/resources.h"
#include "host/platform/json_localization.h"
#include "host/platform/map_localization.h"
#include "host/store/temp_dir.h"

namespace host {
namespace {

using test_support::TempDir;
using test_support::WriteFile;

class JsonLocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // English alone has "Only/English", which gives the fallback cases a text that Portuguese
        // lacks.
        Write("English", R"({"Game/Win": "LEVEL <#>", "Only/English": "Hello", "Share_Msg1": "Beat me"})");
        Write("Portuguese", R"({"Game/Win": "NÍVEL <#>", "Share_Msg1": "Me vença"})");
    }
    void TearDown() override { Log::SetEcho(true); }

    void Write(const std::string& language, const std::string& json) {
        WriteFile(dir_.Path() / (language + ".json"), json);
    }

    TempDir dir_;
};

TEST_F(JsonLocalizationTest, StartsInEnglishAndSwitchesLanguageWithANewVersion) {
    JsonLocalization texts(dir_.Path());
    EXPECT_EQ(texts.CurrentLanguage(), "English");
    EXPECT_EQ(texts.GetText("Game/Win"), "LEVEL <#>");
    const auto first = texts.Version();
    // Being nonzero from the start, the version differs for a caller that begins with 0.
    EXPECT_NE(first, 0u);

    texts.SetLanguage("Portuguese");
    EXPECT_EQ(texts.CurrentLanguage(), "Portuguese");
    EXPECT_EQ(texts.GetText("Game/Win"), "NÍVEL <#>");
    EXPECT_GT(texts.Version(), first);

    const auto second = texts.Version();
    texts.SetLanguage("Portuguese");  // no change, nothing to refresh
    EXPECT_EQ(texts.Version(), second);

    texts.SetLanguage("English");
    EXPECT_EQ(texts.GetText("Share_Msg1"), "Beat me");
    EXPECT_GT(texts.Version(), second);
    EXPECT_EQ(Log::Entries().size(), 0u);
}

TEST_F(JsonLocalizationTest, MissingTextFallsBackToEnglishThenToTheKeyLoggingOncePerLanguage) {
    JsonLocalization texts(dir_.Path());
    texts.SetLanguage("Portuguese");
    // Asked three times so that the counts of 1 below show the repeats stay silent.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts.GetText("Only/English"), "Hello");
        EXPECT_EQ(texts.GetText("Nowhere"), "Nowhere");
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning, "\"Only/English\" in Portuguese; showing the English text"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "\"Nowhere\" in Portuguese nor in English; showing the key"), 1);

    texts.SetLanguage("English");
    EXPECT_EQ(texts.GetText("Nowhere"), "Nowhere");
    EXPECT_EQ(texts.GetText("Nowhere"), "Nowhere");
    EXPECT_EQ(Log::Count(LogLevel::Warning, "\"Nowhere\" in English; showing the key"), 1);
    // Two warnings for Portuguese and one for English: "Nowhere" is reported again after the
    // switch because the record of reported keys is kept per language.
    EXPECT_EQ(Log::Entries().size(), 3u);
}

TEST_F(JsonLocalizationTest, UnknownLanguageIsLoggedAndChangesNothing) {
    // Sits in the same folder without the .json ending, so it must neither be listed nor be
    // selectable as "Notes".
    WriteFile(dir_.Path() / "Notes.txt", "{}");
    JsonLocalization texts(dir_.Path());
    texts.SetLanguage("Portuguese");
    const auto version = texts.Version();
    // Names are matched against the folder's files, never joined into a path.
    for (const char* name : {"Klingon", "", "portuguese", "Notes", "../i18n/Portuguese", "Portuguese.json"}) {
        texts.SetLanguage(name);
        EXPECT_EQ(texts.CurrentLanguage(), "Portuguese") << name;
        EXPECT_EQ(texts.Version(), version) << name;
        // The searched text includes both quotes, so the empty name matches only its own entry and
        // "portuguese" only its own.
        EXPECT_EQ(Log::Count(LogLevel::Warning, "unknown language \"" + std::string(name) + "\""), 1) << name;
    }
    EXPECT_EQ(texts.GetText("Game/Win"), "NÍVEL <#>");
    EXPECT_EQ(texts.Languages(), (std::vector<std::string>{"English", "Portuguese"}));
}

TEST_F(JsonLocalizationTest, MalformedFileIsAnErrorNamingItAndTheLanguageStaysAsItWas) {
    const struct {
        const char* json;
        const char* problem;
    } cases[] = {
        {R"({"Game/Win": "NIVEL <#>",)", "not valid JSON"},
        {R"(["Game/Win"])", "expected an object"},
        {R"({"Game/Win": 3})", "Game/Win: expected a text"},
    };
    for (const auto& c : cases) {
        // The log is cleared each round because all three cases name the same Spanish.json.
        Log::Clear();
        Write("Spanish", c.json);
        JsonLocalization texts(dir_.Path());
        texts.SetLanguage("Spanish");
        EXPECT_EQ(texts.CurrentLanguage(), "English") << c.json;
        // The initial English load is version 1, and a failed switch must not raise it.
        EXPECT_EQ(texts.Version(), 1u) << c.json;
        EXPECT_EQ(texts.GetText("Game/Win"), "LEVEL <#>") << c.json;
        const std::string file = (dir_.Path() / "Spanish.json").string();
        EXPECT_EQ(Log::Count(LogLevel::Error, file + ": " + c.problem), 1) << c.json;
    }
}

TEST_F(JsonLocalizationTest, BrokenOrMissingEnglishStillRunsShowingKeys) {
    // Overwrites the good file from SetUp before the service is built.
    Write("English", "not json");
    JsonLocalization broken(dir_.Path());
    EXPECT_EQ(broken.GetText("Game/Win"), "Game/Win");
    EXPECT_EQ(Log::Count(LogLevel::Error, (dir_.Path() / "English.json").string()), 1);
    // A broken fallback table must not keep another language from loading.
    broken.SetLanguage("Portuguese");
    EXPECT_EQ(broken.GetText("Share_Msg1"), "Me vença");

    // An empty folder has no English file at all; the result must match that of the unreadable
    // one.
    TempDir empty;
    JsonLocalization none(empty.Path());
    EXPECT_EQ(none.GetText("Game/Win"), "Game/Win");
    EXPECT_EQ(Log::Count(LogLevel::Error, (empty.Path() / "English.json").string()), 1);
}

TEST(ShippedTexts, EveryLanguageHasTheSameKeysAndNumbersWhereTheyGo) {
    const auto folder = Resources::Root() / JsonLocalization::Folder;
    const TextTable english = LoadTextTable(folder / "English.json");
    for (const char* key :
         {"Game/Win", "Game/WinReward", "Game/StoreEquip", "Share_Msg1", "Share_Msg2", "Share_Msg3"}) {
        // Checked for English only; the comparison of key sets below carries it over to the other
        // languages.
        EXPECT_TRUE(english.contains(key)) << key;
    }
    // Comparing whole sets catches extra keys as well as missing ones.
    auto keys = [](const TextTable& table) {
        std::set<std::string> out;
        for (const auto& [key, text] : table) out.insert(key);
        return out;
    };
    for (const char* language : {"English", "Portuguese", "Spanish"}) {
        const TextTable table = LoadTextTable(folder / (std::string(language) + ".json"));
        EXPECT_EQ(keys(table), keys(english)) << language;
        // Translators may move the "<#>" marker but not drop it, because the number goes there.
        EXPECT_NE(table.at("Game/Win").find("<#>"), std::string::npos) << language;
        EXPECT_NE(table.at("Game/WinReward").find("<#>"), std::string::npos) << language;
    }
    // The list must match exactly, so a language file added to the folder also has to be added
    // here and to the loop above.
    EXPECT_EQ(JsonLocalization().Languages(), (std::vector<std::string>{"English", "Portuguese", "Spanish"}));
}

TEST(MapLocalizationTest, FallsBackLikeTheDesktopService) {
    Log::SetEcho(false);
    Log::Clear();
    // Spanish lacks "B" and neither language has "C", so one table set covers both steps of the
    // fallback.
    MapLocalization texts({{"English", {{"A", "a"}, {"B", "b"}}}, {"Spanish", {{"A", "á"}}}});
    texts.SetLanguage("Klingon");
    // The refused name leaves the version at its starting value of 1.
    EXPECT_EQ(texts.Version(), 1u);
    texts.SetLanguage("Spanish");
    EXPECT_EQ(texts.Version(), 2u);
    EXPECT_EQ(texts.GetText("A"), "á");
    EXPECT_EQ(texts.GetText("B"), "b");
    EXPECT_EQ(texts.GetText("C"), "C");
    EXPECT_EQ(texts.GetText("C"), "C");
    EXPECT_EQ(Log::Count(LogLevel::Warning), 3);  // the unknown language, B and C once each
    Log::SetEcho(true);
}

}  // namespace
}  // namespace host
