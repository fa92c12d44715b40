// The sound effects on the real scene, heard through the recording mixer.
#include "game/audio/sound_manager.h"

#include <gtest/gtest.h>

#include "framework/events/events.h"
#include "game/daily/daily_fixture.h"

namespace gametest {
namespace {

using Tessel::Events;
using Played = std::vector<std::string>;

class SoundTest : public quarro_test::DailySession {
  protected:
    void SetUp() override {
        DailySession::SetUp();
        Launch(Local(2026, 6, 1, 12));
        mixer_.Clear();
    }
    Quarro::SoundManager& Sounds() { return *Engine().FindComponent<Quarro::SoundManager>(); }
};

TEST_F(SoundTest, EachEventPlaysItsClip) {
    // Skins of the authored catalogue, whose listeners hear the events too: 2 a ball, 10 a hole.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { Events::RequestClickSound.Call(); }, "click"},
        {[] { Events::BallSkinSelected.Call(2); }, "click"},
        {[] { Events::HoleSkinSelected.Call(10); }, "click"},
        {[] { Events::BallSkinUnlocked.Call(2); }, "skin_unlocked"},
        {[] { Events::HoleSkinUnlocked.Call(10); }, "skin_unlocked"},
        {[] { Events::SkinUnlockFailed.Call(); }, "skin_unlock_failed"},
        {[] { Events::ObstacleHitLayerChanger.Call(); }, "obstacle"},
        {[] { Events::GameSucceed.Call(); }, "level_complete"},
        {[] { Events::PlayerBroken.Call(); }, nullptr},
    };
    for (const auto& [call, clip] : cases) {
        mixer_.Clear();
        call();
        EXPECT_EQ(mixer_.Played(), clip ? Played{clip} : Played{}) << (clip ? clip : "nothing");
    }
}

// One source: the last clip of a frame is what plays, and an event without a clip leaves it playing.
TEST_F(SoundTest, TheLastClipWinsAndAnEmptyClipDisturbsNothing) {
    Events::ObstacleHitLayerChanger.Call();
    Events::ObstacleHitLayerChanger.Call();
    Events::BallSkinUnlocked.Call(2);
    Events::BallSkinSelected.Call(2);  // a purchase: unlocked, then selected
    EXPECT_EQ(mixer_.Played(), (Played{"obstacle", "obstacle", "skin_unlocked", "click"}));
    EXPECT_EQ(Engine().FindComponent<host::AudioSource>()->clip.Name(), "click");
    Sounds().levelComplete = {};
    Events::GameSucceed.Call();
    EXPECT_EQ(mixer_.Played().back(), "click");
    EXPECT_EQ(Engine().FindComponent<host::AudioSource>()->clip.Name(), "click");
}

TEST_F(SoundTest, WithSoundOffNoEventIsHeard) {
    Click("SettingsButton");
    Frames(1);
    Click("SoundToggle");
    mixer_.Clear();
    Events::ObstacleHitLayerChanger.Call();
    Events::GameSucceed.Call();
    Click("Canvas/Settings/CloseButton");
    EXPECT_TRUE(mixer_.Played().empty());
}

TEST_F(SoundTest, ClosingTheSettingsAndDailyScreensClicks) {
    for (const char* screen : {"Settings", "Daily"}) {
        Click(std::string(screen) == "Daily" ? "DailyButton" : "SettingsButton");
        Frames(1);
        mixer_.Clear();
        Click("Canvas/" + std::string(screen) + "/CloseButton");
        EXPECT_EQ(mixer_.Played(), Played{"click"}) << screen;
        Frames(40);
    }
}

}  // namespace
}  // namespace gametest
