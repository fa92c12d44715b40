// Rewards that show, on the real scene, headless: the balance counts up as earned coins fly into it on
// the success and daily screens, a bought skin pops and a refused one shakes back to its place, the
// "Saved" note after a share, the growth meter's face and the countdown ring after a continue. Every
// one of them ends: nothing of it is left running or shown once it has played.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "framework/core/base.h"
#include "game/ball/player.h"
#include "game/flow/coin_manager.h"
#include "game/flow/levels_manager.h"
#include "game/hole/hole_increaser.h"
#include "game/session_fixture.h"
#include "game/ui/coin_counter.h"
#include "game/ui/continue_countdown.h"
#include "host/physics/box_collider.h"
#include "host/platform/localization.h"
#include "host/ui/rect_transform.h"

namespace gametest {
namespace {

using Tessel::Core::Base;

class Rewards : public quarro_test::SessionTest {
  protected:
    void Finish() {
        Quarro::Player* ball = Quarro::Player::GetInstance();
        ball->SetPositionZ(static_cast<float>(Quarro::LevelsManager::GetLevelLength()) + 1.0f);
        Frames(1);
    }
    void Break() {
        auto& rock = host::CreateObject("Rock");
        Quarro::Player::GetInstance()->OnTriggerEnter(rock.AddComponent<host::BoxCollider>());
        Frames(1);
    }
    int Balance(const std::string& screen) {
        const std::string text = TextOf("Canvas/" + screen + "/Balance/Amount");
        return text.empty() ? -1 : std::stoi(text);
    }
    int CoinsInFlight(const std::string& screen) {
        int n = 0;
        for (int k = 0; k < 8; ++k)
            n += Shown("Canvas/" + screen + "/Balance/Flying" + std::to_string(k)) ? 1 : 0;
        return n;
    }
    // Whether anything under `path` still runs a sequence.
    bool Busy(const std::string& path) {
        host::GameObject* root = UiObject(path);
        if (!root) return false;
        for (Base* b : root->GetComponentsInChildren<Base>(false))
            if (b->IsAnySequenceRunning()) return true;
        return false;
    }
    float CellX(int k) {
        auto* r = UiComponent<host::RectTransform>("Canvas/Store/Cells/Cell" + std::to_string(k));
        return r ? r->AnchoredPosition().x : 1e9f;
    }
};

TEST_F(Rewards, TheLevelRewardFliesIntoTheBalanceWhichCountsUpToIt) {
    Start();
    Frames(2);
    Quarro::CoinManager::IncreaseCoinsCount(40);
    EXPECT_EQ(Balance("Start"), 40) << "the title's counter follows the balance";
    Tap();
    Finish();
    Frames(1);
    EXPECT_EQ(Balance("Succeed"), 40) << "the reward has not landed yet";
    int last = 40, rises = 0;
    for (int f = 0; f < 120; ++f) {
        Frames(1);
        const int shown = Balance("Succeed");
        ASSERT_GE(shown, last) << "the number only counts up";
        rises += shown > last ? 1 : 0;
        last = shown;
    }
    EXPECT_EQ(last, 140);
    EXPECT_GE(rises, 4) << "the number rises coin by coin, not in one jump";
    EXPECT_EQ(CoinsInFlight("Succeed"), 0);
    EXPECT_FALSE(Busy("Canvas/Succeed/Balance")) << "the flight is over";
}

TEST_F(Rewards, ADailyClaimFliesItsCoinsFromTheClaimButtonIntoTheBalance) {
    Start();
    Frames(2);
    Click("DailyButton");
    Frames(30);
    EXPECT_EQ(Balance("Daily"), 0);
    Click("ClaimButton");
    EXPECT_LT(Balance("Daily"), 50) << "the coins are still on their way";
    EXPECT_GT(CoinsInFlight("Daily"), 0);
    Frames(90);
    EXPECT_EQ(Balance("Daily"), 50);
    EXPECT_EQ(CoinsInFlight("Daily"), 0);
    EXPECT_FALSE(Busy("Canvas/Daily/Balance"));
}

TEST_F(Rewards, ABoughtSkinPopsUnderABurstThatEnds) {
    Start();
    session_->Store().SetInt("Coins", 200);
    Frames(2);
    Click("StoreButton");
    Frames(20);
    Click("Canvas/Store/Cells/Cell1");
    EXPECT_TRUE(Shown("Canvas/Store/Burst/Glow"));
    EXPECT_GT(UiComponent<host::RectTransform>("Canvas/Store/Cells/Cell1")->GetTransform().LocalScale().x,
              1.0f);
    Frames(60);
    EXPECT_FALSE(Shown("Canvas/Store/Burst")) << "the burst switches itself off";
    EXPECT_FLOAT_EQ(
        UiComponent<host::RectTransform>("Canvas/Store/Cells/Cell1")->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(Busy("Canvas/Store/Cells"));

    // A burst cut short by closing the store does not come back with it.
    Click("Canvas/Store/HoleTab");
    session_->Store().SetInt("Coins", 1000);
    Frames(2);
    Click("Canvas/Store/Cells/Cell1");
    ASSERT_TRUE(Shown("Canvas/Store/Burst"));
    Click("Canvas/Store/CloseButton");
    Frames(30);
    Click("StoreButton");
    Frames(2);
    EXPECT_FALSE(Shown("Canvas/Store/Burst"));
}

// A cell shaken by a refused purchase comes to rest where it stood: when the shake plays out, when a
// second tap shakes it again, and when the store is closed in the middle of it.
TEST_F(Rewards, ARefusedCellShakesAndComesBackToItsPlace) {
    Start();
    session_->Store().SetInt("Coins", 199);
    Frames(2);
    Click("StoreButton");
    Frames(20);
    const float home = CellX(1), neighbour = CellX(2);
    const float balanceHome = UiComponent<host::RectTransform>("Canvas/Store/Balance")->AnchoredPosition().x;
    Click("Canvas/Store/Cells/Cell1");
    Frames(2);
    EXPECT_NE(CellX(1), home) << "the tapped cell shakes";
    EXPECT_FLOAT_EQ(CellX(2), neighbour) << "only the tapped one";
    Click("Canvas/Store/Cells/Cell1");
    Frames(40);
    EXPECT_FLOAT_EQ(CellX(1), home);
    EXPECT_FLOAT_EQ(UiComponent<host::RectTransform>("Canvas/Store/Balance")->AnchoredPosition().x,
                    balanceHome);

    Click("Canvas/Store/Cells/Cell1");
    Frames(1);
    Click("Canvas/Store/CloseButton");
    Frames(30);
    Click("StoreButton");
    Frames(20);
    EXPECT_FLOAT_EQ(CellX(1), home);
    EXPECT_FLOAT_EQ(UiComponent<host::RectTransform>("Canvas/Store/Balance")->AnchoredPosition().x,
                    balanceHome);
}

// "Saved" says the picture is there: shown after a share whose picture was written, in the player's
// language, and gone again a moment later; never after a capture that wrote nothing.
TEST_F(Rewards, ASavedNoteFollowsAShareOnlyWhenThePictureWasWritten) {
    for (const bool written : {false, true}) {
        SCOPED_TRACE(written ? "picture written" : "nothing written");
        session_.reset();
        sharing_.Clear();
        std::filesystem::remove(dataDir_ / "screenshot.png");
        if (written) std::ofstream(dataDir_ / "screenshot.png") << "png";
        Start();
        host::Localization::Get().SetLanguage("Spanish");
        Frames(2);
        Tap();
        Finish();
        Frames(60);
        Click("ShareButton");
        Frames(2);
        ASSERT_EQ(sharing_.Shares().size(), 1u);
        EXPECT_EQ(Shown("Canvas/Succeed/SavedToast"), written);
        if (written) {
            EXPECT_EQ(TextOf("Canvas/Succeed/SavedToast/Label"), "Guardado");
        }
        Frames(120);
        EXPECT_FALSE(Shown("Canvas/Succeed/SavedToast"));
    }
    // A note cut short by the next tap does not come back on the next success screen.
    Tap();
    Frames(2);
    Tap();
    Finish();
    Frames(60);
    Click("ShareButton");
    Frames(2);
    ASSERT_TRUE(Shown("Canvas/Succeed/SavedToast"));
    Tap();
    Frames(2);
    Tap();
    Finish();
    Frames(2);
    EXPECT_FALSE(Shown("Canvas/Succeed/SavedToast"));
}

TEST_F(Rewards, TheGrowthMetersHoleGrowsAsItFillsAndAFullMeterSaysSoForAMoment) {
    Start();
    Frames(2);
    Tap();
    auto* meter = Engine().FindComponent<Quarro::HoleIncreaser>();
    ASSERT_NE(meter, nullptr);
    auto iconScale = [&] {
        return UiComponent<host::RectTransform>("Canvas/Game/PowerMeter/Icon/HoleIcon")
            ->GetTransform()
            .LocalScale()
            .x;
    };
    Frames(1);
    const float empty = iconScale();
    meter->currentProgress = 0.6f;
    Frames(1);
    const float part = iconScale();
    EXPECT_GT(part, empty);
    EXPECT_FALSE(Shown("Canvas/Game/HoleFull"));
    meter->RunEffect();
    Frames(2);
    EXPECT_GT(iconScale(), part);
    EXPECT_TRUE(Shown("Canvas/Game/HoleFull"));
    EXPECT_EQ(TextOf("Canvas/Game/HoleFull"), host::Localization::Get().GetText("Game/HoleFull"));
    Frames(120);
    EXPECT_FALSE(Shown("Canvas/Game/HoleFull"))
        << "the line goes after a moment, while the hole is still large";
}

// The ring empties over the ball's wait, measured in game time as the wait is: it is full right after
// the continue, half empty half-way, and gone as the ball rolls on.
TEST_F(Rewards, TheCountdownRingEmptiesOverTheBallsWaitAfterAContinue) {
    Start();
    Frames(2);
    Tap();
    Frames(10);
    Break();
    Frames(150);  // the slow motion played out
    const auto dots = [&] {
        int n = 0;
        for (int k = 0; k < 12; ++k)
            n += Shown("Canvas/Game/ContinueCountdown/Ring/Dot" + std::to_string(k)) ? 1 : 0;
        return n;
    };
    EXPECT_FALSE(Shown("Canvas/Game/ContinueCountdown/Ring"));
    Click("ContinueButton");
    EXPECT_TRUE(Shown("Canvas/Game/ContinueCountdown/Ring"));
    EXPECT_GE(dots(), 11);
    Frames(28);
    EXPECT_NEAR(dots(), 6, 1);
    const float z = Quarro::Player::BallZ();
    Frames(45);
    EXPECT_GT(Quarro::Player::BallZ(), z) << "the ball rolls on";
    EXPECT_FALSE(Shown("Canvas/Game/ContinueCountdown/Ring"));
    EXPECT_FALSE(Busy("Canvas/Game/ContinueCountdown"));
}

}  // namespace
}  // namespace gametest
