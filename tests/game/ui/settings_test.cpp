// The settings screen on the real scene: the sound switch and the language choice take effect at once,
// are stored, and are applied at the next start; the privacy button opens the page.
#include "game/ui/settings_manager.h"

#include <gtest/gtest.h>

#include "game/audio/sound_manager.h"
#include "game/daily/daily_fixture.h"
#include "host/platform/json_localization.h"
#include "host/platform/localization.h"
#include "host/platform/text_table.h"
#include "host/ui/dropdown.h"
#include "host/ui/toggle.h"

namespace gametest {
namespace {

using Quarro::UI::SettingsManager;

// Runs the settings screen against a session that can be relaunched: a second Launch() in a test
// plays the part of a restart, and what was stored before it must come back. The checks look at
// three places that have to agree, namely the live state, the stored value and the control on the
// screen. The time of day plays no part here, so every launch uses the same fixed noon.
class SettingsTest : public quarro_test::DailySession {
  protected:
    void OpenSettings() {
        Click("SettingsButton");
        Frames(1);
    }
    bool CanPlay() { return Engine().FindComponent<Quarro::SoundManager>()->canPlay; }
    // The argument makes the search include hidden objects, so the control can be read before the
    // settings screen is opened. Tests ask again after each launch and keep no reference, because
    // a restart replaces the session.
    host::Toggle& Toggle() { return *Engine().FindComponent<host::Toggle>(true); }
    host::Dropdown& Dropdown() { return *Engine().FindComponent<host::Dropdown>(true); }
    host::Clock::TimePoint Noon() { return Local(2026, 6, 1, 12); }
};

TEST(SettingsLanguages, TheDropdownValueMapsToALanguage) {
    // The values 0 to 2 follow the order of the dropdown's items; 5 and -1 lie outside it and fall
    // back to English.
    const std::pair<int, const char*> cases[] = {
        {0, "Spanish"}, {1, "English"}, {2, "Portuguese"}, {5, "English"}, {-1, "English"}};
    for (const auto& [value, language] : cases)
        EXPECT_EQ(SettingsManager::LanguageOf(value), language) << value;
}

TEST_F(SettingsTest, AFreshInstallHasSoundOnInEnglishAndStoresNothing) {
    Launch(Noon());
    EXPECT_TRUE(CanPlay());
    EXPECT_TRUE(Toggle().IsOn());
    EXPECT_EQ(host::Localization::Get().CurrentLanguage(), "English");
    // Applying the defaults at start must not write them, so both keys stay absent until the
    // player chooses.
    EXPECT_FALSE(session_->Store().HasKey(SettingsManager::SoundKey));
    EXPECT_FALSE(session_->Store().HasKey(SettingsManager::LanguageKey));
}

TEST_F(SettingsTest, SoundSwitchedOffStaysOffAfterARestart) {
    Launch(Noon());
    OpenSettings();
    Click("SoundToggle");
    EXPECT_FALSE(CanPlay());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(session_->Store().GetInt(SettingsManager::SoundKey, -1), 0);
    Launch(Noon());
    EXPECT_FALSE(CanPlay());
    EXPECT_FALSE(Toggle().IsOn());
    OpenSettings();
    EXPECT_FALSE(Toggle().GetGraphic()->Enabled()) << "the toggle shows off";
    Click("SoundToggle");
    EXPECT_TRUE(CanPlay());
    EXPECT_EQ(session_->Store().GetInt(SettingsManager::SoundKey, -1), 1);
}

TEST_F(SettingsTest, AStoredSoundSettingOtherThanOneMeansOff) {
    Launch(Noon());
    // Only 1 means on. The 2 is read as off at the next launch, and setting the toggle to match
    // then stores 0 in its place.
    session_->Store().SetInt(SettingsManager::SoundKey, 2);
    Launch(Noon());
    EXPECT_FALSE(CanPlay());
    EXPECT_FALSE(Toggle().IsOn());
    EXPECT_EQ(session_->Store().GetInt(SettingsManager::SoundKey, -1), 0) << "the toggle's change stores it";
}

// Every text changes at once; the choice survives a restart, and the dropdown shows it then too.
TEST_F(SettingsTest, ChoosingPortugueseChangesEveryTextAndSurvivesARestart) {
    // The expected texts come from the language's own table, so rewording a translation does not
    // break the test.
    const host::TextTable portuguese =
        host::LoadTextTable(host::JsonLocalization::DefaultFolder() / "Portuguese.json");
    Launch(Noon());
    OpenSettings();
    Click("LanguageDropdown");
    // Items are numbered from zero, so this is the third one, value 2, which maps to Portuguese.
    Click("Item 2");
    EXPECT_EQ(host::Localization::Get().CurrentLanguage(), "Portuguese");
    EXPECT_EQ(session_->Store().GetString(SettingsManager::LanguageKey), "Portuguese");
    EXPECT_EQ(TextOf("Canvas/Settings/Title"), portuguese.at("Settings/Title"));
    EXPECT_EQ(TextOf("Canvas/Settings/SoundRow/Label"), portuguese.at("Settings/Sound"));
    EXPECT_EQ(TextOf("Canvas/Settings/LanguageRow/LanguageDropdown/Caption"), "Português");

    Launch(Noon());
    EXPECT_EQ(host::Localization::Get().CurrentLanguage(), "Portuguese");
    OpenSettings();
    EXPECT_EQ(TextOf("Canvas/Settings/Title"), portuguese.at("Settings/Title"));
    // The dropdown has to be set from the stored language at start; otherwise the texts would be
    // Portuguese while it showed another choice.
    EXPECT_EQ(Dropdown().Value(), 2);
    EXPECT_EQ(TextOf("Canvas/Settings/LanguageRow/LanguageDropdown/Caption"), "Português");
}

TEST_F(SettingsTest, ThePrivacyButtonOpensThePageAndClosingBringsTheStartScreenBack) {
    Launch(Noon());
    OpenSettings();
    Click("PrivacyButton");
    EXPECT_EQ(browser_.Opened(), std::vector<std::string>{SettingsManager::PrivacyPolicyUrl});
    EXPECT_TRUE(host::IsWebAddress(SettingsManager::PrivacyPolicyUrl));
    Click("Canvas/Settings/CloseButton");
    // Closing is animated, so the screen is still there for some frames after the click.
    Frames(40);
    EXPECT_FALSE(Shown("Canvas/Settings"));
    EXPECT_TRUE(Shown("Canvas/Start"));
}

}  // namespace
}  // namespace gametest
