// The skin store on the real scene, headless: opened from the start screen, its two tabs of cells in
// their three states, buying with exactly enough and one coin short, equipping an owned skin, the info
// line's flash, and closing back to the start screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ui/canvas_element.h"
#include "game/flow/game_manager.h"
#include "game/session_fixture.h"
#include "host/platform/localization.h"
#include "host/render/material.h"
#include "host/render/texture.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text_graphic.h"
#include "host/ui/ui_inspector.h"

namespace gametest {
namespace {

using host::UiInspector;

class StoreScreen : public quarro_test::SessionTest {
  protected:
    static constexpr const char* Cells = "Canvas/Store/Cells/";

    // Opens the store from the start screen with `coins` in the balance.
    void Open(int coins) {
        Start();
        session_->Store().SetInt("Coins", coins);
        Frames(2);
        Click("StoreButton");
        Frames(20);
    }
    // The cell's state as the player reads it: its label, and which of lock, coin and check show.
    std::string CellState(int k) {
        const std::string cell = Cells + ("Cell" + std::to_string(k));
        std::string state = TextOf(cell + "/Label");
        if (Shown(cell + "/Lock")) state += " +lock";
        if (Shown(cell + "/Coin")) state += " +coin";
        if (Shown(cell + "/Check")) state += " +check";
        return state;
    }
    int Purchases() {
        int n = 0;
        for (const host::RecordedEvent& e : analytics_.Events()) n += e.name == "ItemBuy " ? 1 : 0;
        return n;
    }
    host::Texture* Worn(const char* material) {
        return host::Materials::Load(material).GetTexture("_MainTex");
    }
    std::string Equipped() { return host::Localization::Get().GetText("Game/StoreEquip"); }
};

TEST_F(StoreScreen, OpensOnTheBallTabWithOneCellPerSkinAndClosesBackToStart) {
    Open(250);
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Store"});
    EXPECT_EQ(TextOf("Canvas/Store/Balance/Amount"), "250");
    EXPECT_EQ(CellState(0), Equipped() + " +check");
    EXPECT_EQ(CellState(1), "200 +lock +coin");
    EXPECT_EQ(CellState(8), "3500 +lock +coin");
    EXPECT_FLOAT_EQ(AlphaOf("Canvas/Store/Info"), 0.0f);

    Click("HoleTab");
    EXPECT_EQ(CellState(0), Equipped() + " +check");
    EXPECT_EQ(CellState(1), "300 +lock +coin");
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(Shown(Cells + ("Cell" + std::to_string(k))), k < 6) << "cell " << k << " on the hole tab";
    Click("BallTab");
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(Shown(Cells + ("Cell" + std::to_string(k)))) << k;

    // The backdrop takes presses that miss every button: nothing starts under the store.
    host::PointerQueue::Push({host::PointerInput::Kind::Down, {270, 900}});
    Frames(1);
    host::PointerQueue::Push({host::PointerInput::Kind::Up, {270, 900}});
    Frames(1);
    EXPECT_FALSE(Quarro::GameManager::IsGameStarted());

    Click("CloseButton");
    Frames(40);
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Start"});
    Click("StoreButton");
    Frames(20);
    EXPECT_EQ(CellState(0), Equipped() + " +check") << "every showing opens on the ball tab";
}

TEST_F(StoreScreen, ExactlyEnoughCoinsBuyAndWearTheSkinAndReportItsIndex) {
    Open(300);
    Click(std::string(Cells) + "Cell2");  // the third ball skin: index 3, price 300
    EXPECT_EQ(session_->Store().GetInt("Coins"), 0);
    EXPECT_EQ(TextOf("Canvas/Store/Balance/Amount"), "0");
    ASSERT_EQ(Purchases(), 1);
    EXPECT_EQ(analytics_.Events().back().params, (host::Analytics::Params{{"ItemIndex", 3}}));
    EXPECT_EQ(session_->Store().GetString("Skins"), R"({"array":[0,1,3]})");
    EXPECT_EQ(session_->Store().GetInt("Ball"), 3);
    EXPECT_EQ(CellState(2), Equipped() + " +check");
    EXPECT_EQ(CellState(0), "");
    EXPECT_EQ(Worn("materials/ball.json"), &host::Textures::Load("skins/ball_checker.png"));
    EXPECT_EQ(TextOf("Canvas/Store/Info"), "Skin unlocked!");

    // Wearing an owned skin again costs nothing and reports nothing.
    Click(std::string(Cells) + "Cell0");
    EXPECT_EQ(CellState(0), Equipped() + " +check");
    EXPECT_EQ(CellState(2), "");
    EXPECT_EQ(session_->Store().GetInt("Ball"), 0);
    EXPECT_EQ(Purchases(), 1);
    EXPECT_EQ(session_->Store().GetInt("Coins"), 0);
    EXPECT_EQ(Worn("materials/ball.json"), &host::Textures::Load("skins/ball_sunny.png"));
    Click(std::string(Cells) + "Cell0");  // the worn one: states stay
    EXPECT_EQ(CellState(0), Equipped() + " +check");
    EXPECT_EQ(CellState(2), "");
}

TEST_F(StoreScreen, OneCoinShortFlashesNotEnoughMoneyAndChangesNothing) {
    Open(299);
    Click("HoleTab");
    Click(std::string(Cells) + "Cell1");  // the second hole skin: price 300
    EXPECT_EQ(TextOf("Canvas/Store/Info"), "Not enough money!");
    EXPECT_EQ(session_->Store().GetInt("Coins"), 299);
    EXPECT_EQ(Purchases(), 0);
    EXPECT_FALSE(session_->Store().HasKey("Skins"));
    EXPECT_FALSE(session_->Store().HasKey("Hole"));
    EXPECT_EQ(CellState(1), "300 +lock +coin");
    EXPECT_EQ(Worn("materials/hole_rim.json"), &host::Textures::Load("skins/hole_violet.png"));

    // In over 0.2 s, out over 1.5 s.
    const float start = AlphaOf("Canvas/Store/Info");
    EXPECT_LT(start, 0.15f);
    Frames(11);
    EXPECT_GT(AlphaOf("Canvas/Store/Info"), 0.95f);
    Frames(45);
    const float midway = AlphaOf("Canvas/Store/Info");
    EXPECT_GT(midway, 0.2f);
    EXPECT_LT(midway, 0.95f);
    Frames(50);
    EXPECT_FLOAT_EQ(AlphaOf("Canvas/Store/Info"), 0.0f);
}

TEST_F(StoreScreen, ASecondFlashReplacesTheFirstAtOnceFromTransparent) {
    Open(300);
    Click("HoleTab");
    Click(std::string(Cells) + "Cell1");  // bought: "Skin unlocked!"
    EXPECT_EQ(Worn("materials/hole_rim.json"), &host::Textures::Load("skins/hole_hazard.png"));
    Frames(20);
    ASSERT_GT(AlphaOf("Canvas/Store/Info"), 0.9f);
    Click(std::string(Cells) + "Cell2");  // 700 with nothing left
    EXPECT_EQ(TextOf("Canvas/Store/Info"), "Not enough money!");
    EXPECT_LT(AlphaOf("Canvas/Store/Info"), 0.15f);
    Frames(11);
    EXPECT_GT(AlphaOf("Canvas/Store/Info"), 0.95f);
}

// A price of three digits and one of four stand the same distance from their coins, each pair centred
// in its cell.
TEST_F(StoreScreen, EveryPriceStandsTheSameGapFromItsCoin) {
    Open(0);
    std::vector<float> gaps;
    for (int k = 0; k < 9; ++k) {
        const std::string cell = Cells + ("Cell" + std::to_string(k));
        if (!Shown(cell + "/Coin")) continue;
        auto* text = UiComponent<host::TextGraphic>(cell + "/Label");
        ASSERT_NE(text, nullptr);
        host::GameObject* coinObject = UiObject(cell + "/Coin");
        host::GameObject* labelObject = UiObject(cell + "/Label");
        const float coinRight = coinObject->GetComponent<host::RectTransform>()->AnchoredPosition().x +
                                0.5f * coinObject->GetComponent<host::RectTransform>()->Size().x;
        const float width = text->PreferredWidth() * static_cast<float>(text->DrawnFontSize()) /
                            static_cast<float>(text->FontSize());
        const float textLeft =
            labelObject->GetComponent<host::RectTransform>()->AnchoredPosition().x - 0.5f * width;
        const float coinLeft = coinRight - coinObject->GetComponent<host::RectTransform>()->Size().x;
        gaps.push_back(textLeft - coinRight);
        EXPECT_NEAR(coinLeft + (textLeft + width - coinLeft) * 0.5f, 0.0f, 1.0f)
            << text->GetText() << " off centre";
    }
    ASSERT_GE(gaps.size(), 6u);
    const auto [least, most] = std::minmax_element(gaps.begin(), gaps.end());
    EXPECT_GT(*least, 4.0f);
    EXPECT_NEAR(*least, *most, 0.5f);
}

}  // namespace
}  // namespace gametest
