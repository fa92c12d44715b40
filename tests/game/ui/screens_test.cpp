// The screens on the real scene, headless: what a player sees from the first launch through a break, a
// continue, a reset and a finish, driven by touches on the touch surface and clicks on the buttons.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "framework/ui/base_text.h"
#include "framework/ui/canvas_element.h"
#include "game/app/summary.h"
#include "game/ball/player.h"
#include "game/flow/game_manager.h"
#include "game/flow/levels_manager.h"
#include "game/hole/hole_increaser.h"
#include "game/session_fixture.h"
#include "game/ui/localized_text.h"
#include "game/ui/succeed.h"
#include "host/core/random.h"
#include "host/input/keyboard.h"
#include "host/physics/box_collider.h"
#include "host/platform/localization.h"
#include "host/ui/glyph_cache.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text_graphic.h"
#include "host/ui/text_layout.h"
#include "host/ui/ui_atlas.h"
#include "host/ui/ui_inspector.h"

namespace gametest {
namespace {

using host::UiInspector;

// Drives the whole game through the session fixture and reads the result back from the scene by
// canvas path. Start() brings the scene up, Tap() and Click() act as the player, and Frames()
// advances time, 60 frames to the second, so waits are sized to the animations they let play out.
// Break() and Finish() force the two ways an attempt ends at a chosen frame instead of steering
// the ball there. After either, one tap leads back to the start screen and a second one begins the
// next attempt.
class Screens : public quarro_test::SessionTest {
  protected:
    // A path without an image reads as -1, so a check that the bar is above zero fails for a
    // missing bar.
    float FillOf(const std::string& path) {
        auto* i = UiComponent<host::Image>(path);
        return i ? i->FillAmount() : -1.0f;
    }
    // The huge fallback lies far from every expected resting place, so a missing element fails the
    // position checks.
    float YOf(const std::string& path) {
        auto* r = UiComponent<host::RectTransform>(path);
        return r ? r->AnchoredPosition().y : 1e9f;
    }

    // The ball meets a solid where it stands.
    void Break() {
        // The trigger handler is called directly with a new collider, so the break happens on this
        // very frame and does not depend on where the rock lies.
        auto& rock = host::CreateObject("Rock");
        Quarro::Player::GetInstance()->OnTriggerEnter(rock.AddComponent<host::BoxCollider>());
        Frames(1);
    }
    void Finish() {
        Quarro::Player* ball = Quarro::Player::GetInstance();
        // One unit past the level's length puts the ball beyond the end whatever the level's
        // layout.
        ball->SetPositionZ(static_cast<float>(Quarro::LevelsManager::GetLevelLength()) + 1.0f);
        Frames(2);
    }
    void ResetOnLevel(int storedCounter) {
        // The counter has to be stored before the key goes in, because the restart that R causes
        // is what picks it up.
        session_->Store().SetInt("level", storedCounter);
        host::Keyboard::Press(host::Key::R);
        host::Keyboard::Release(host::Key::R);
        Frames(1);
    }
    // Reads the language that is current, so it gives English only while the test has not switched
    // to another.
    std::string English(const char* key) { return host::Localization::Get().GetText(key); }

    static constexpr const char* Number = "Canvas/Game/LevelBar/CurrentLevel/Number";
    static constexpr const char* NextNumber = "Canvas/Game/LevelBar/NextLevel/Number";
    static constexpr const char* Fill = "Canvas/Game/LevelBar/ProgressFill";
};

TEST_F(Screens, FirstLaunchOpensOnStartAndATapShowsLevelsOneAndTwoWithAnEmptyBar) {
    Start();
    Frames(2);
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Start"});
    const float logoY0 = YOf("Canvas/Start/Logo");
    Frames(45);
    const float logoY = YOf("Canvas/Start/Logo");
    EXPECT_GT(logoY0, 0.0f) << "the logo comes in from above";
    EXPECT_NEAR(logoY, -274.0f, 0.5f);

    Tap();
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Game"});
    EXPECT_EQ(TextOf(Number), "1");
    EXPECT_EQ(TextOf(NextNumber), "2");
    EXPECT_LT(FillOf(Fill), 0.01f);
    Frames(120);
    // Two samples a second apart show that the bar keeps moving, not just that it left zero once.
    const float early = FillOf(Fill);
    Frames(60);
    EXPECT_GT(early, 0.0f);
    EXPECT_GT(FillOf(Fill), early);
}

TEST_F(Screens, ABreakBringsFailContinueResumesTheAttemptAndATapResets) {
    Start();
    Frames(2);
    Tap();
    Frames(60);
    Break();
    EXPECT_EQ(ActiveScreens(), (std::vector<std::string>{"Fail", "Game"}));
    EXPECT_LT(AlphaOf("Canvas/Fail/Background"), 0.05f);
    // With the frame inside Break() this makes 31 frames, about 0.52 s: the background and the
    // title have finished fading in, while the tap prompt is still in its 0.7 s delay.
    Frames(30);
    EXPECT_NEAR(AlphaOf("Canvas/Fail/Background"), 106.0f / 255.0f, 0.01f);
    EXPECT_NEAR(AlphaOf("Canvas/Fail/Crashed"), 1.0f, 0.01f);
    // Kept for the continue rounds below: a fill above this value shows that the attempt went on
    // from the break and did not start over.
    const float barAtBreak = FillOf(Fill);

    // After 0.7 s the tap prompt pulses: up in 0.4 s, down in 0.6 s, and again from the start.
    EXPECT_LT(AlphaOf("Canvas/Fail/TapToRestart"), 0.05f);
    // Peaks are counted with two thresholds: one counts above 0.97, and the next can count only
    // after the alpha has dropped below 0.03. Several bright frames in a row therefore make one
    // pulse. The fourth peak would come at 4.1 s, after the loop ends, so the count must be
    // exactly three.
    int peaks = 0;
    float low = 1.0f;
    bool rising = true;
    for (int frame = 0; frame < 180; ++frame) {  // to 3.5 s after the break: peaks at 1.1, 2.1, 3.1 s
        Frames(1);
        const float a = AlphaOf("Canvas/Fail/TapToRestart");
        if (rising && a > 0.97f) {
            ++peaks;
            rising = false;
        } else if (!rising && a < 0.03f) {
            rising = true;
        }
        // The lowest alpha is followed only from the first peak on, since the prompt is
        // transparent before it and that would satisfy the check without any fall.
        if (peaks > 0) low = std::min(low, a);
    }
    EXPECT_EQ(peaks, 3) << "a pulse a second, in slow motion too";
    EXPECT_LT(low, 0.03f);

    // Repeating the round shows that continuing is not limited to once per attempt and that each
    // new break brings the button back.
    for (int round = 0; round < 3; ++round) {
        Click("ContinueButton");
        EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Game"}) << round;
        EXPECT_FALSE(Quarro::GameManager::IsGameFailed());
        Frames(150);  // the ball waits a second (slowed down after the break), then rolls on
        EXPECT_GT(FillOf(Fill), barAtBreak);
        Break();
        EXPECT_TRUE(Shown("Canvas/Fail/ContinueButton")) << round;
        EXPECT_LT(AlphaOf("Canvas/Fail/Background"), 0.05f) << "the animations play again";
    }

    Tap();
    Frames(1);
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Start"});
}

TEST_F(Screens, AFinishBringsSucceedWithTheLevelAndTheReward) {
    Start();
    Frames(2);
    Tap();
    Frames(10);
    Finish();
    Frames(60);
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Succeed"});
    EXPECT_EQ(TextOf("Canvas/Succeed/PassedLevel"), Quarro::UI::Succeed::FillNumber(English("Game/Win"), 1));
    EXPECT_EQ(TextOf("Canvas/Succeed/Earned/Info"),
              Quarro::UI::Succeed::FillNumber(English("Game/WinReward"), 100));
    // The two checks above build their expected text with FillNumber too, so they would agree even
    // if no number were put in. This one looks for the digits themselves.
    EXPECT_NE(TextOf("Canvas/Succeed/Earned/Info").find("100"), std::string::npos);
    EXPECT_NEAR(YOf("Canvas/Succeed/PassedLevel"), -380.0f, 0.5f);

    Tap();
    Frames(1);
    EXPECT_EQ(ActiveScreens(), std::vector<std::string>{"Start"});
    // The first tap only left the success screen. This one starts the next attempt, whose numbers
    // show that the finish moved the level on by one.
    Tap();
    EXPECT_EQ(TextOf(Number), "2");
    EXPECT_EQ(TextOf(NextNumber), "3");
}

// The share button leaves the picture first; the capture and the share sheet come at the end of the frame.
TEST_F(Screens, ShareCapturesWithoutTheButtonAndOffersOneOfTheThreeMessages) {
    Start();
    Frames(2);
    Tap();
    Finish();
    Frames(60);
    const auto node = UiInspector::FindClickable(Engine(), "ShareButton");
    ASSERT_TRUE(node);
    // Press and release go in on separate frames, and the checks follow the release frame
    // directly, so the hiding, the capture and the share must all be done by its end.
    host::PointerQueue::Push({host::PointerInput::Kind::Down, node->rect.Center()});
    Frames(1);
    host::PointerQueue::Push({host::PointerInput::Kind::Up, node->rect.Center()});
    Frames(1);
    EXPECT_FALSE(Shown("Canvas/Succeed/ShareButton"));
    ASSERT_EQ(sharing_.Screenshots(), std::vector<std::string>{"screenshot"});
    ASSERT_EQ(sharing_.Shares().size(), 1u);
    const host::RecordedShare& share = sharing_.Shares()[0];
    // The capture is requested by bare name, while the share gets the full path with its extension
    // inside the data folder.
    EXPECT_EQ(share.image, dataDir_ / "screenshot.png");
    EXPECT_EQ(share.subject, "");
    const std::vector<std::string> messages{English("Share_Msg1"), English("Share_Msg2"),
                                            English("Share_Msg3")};
    EXPECT_NE(std::find(messages.begin(), messages.end(), share.message), messages.end());
    EXPECT_FALSE(UiInspector::FindClickable(Engine(), "ShareButton")) << "no second share on one screen";

    // The next success shows the button again.
    Tap();
    Frames(2);
    Tap();
    Finish();
    Frames(60);
    EXPECT_TRUE(Shown("Canvas/Succeed/ShareButton"));
}

// Each message is picked about a third of the time.
TEST_F(Screens, TheThreeMessagesAreChosenEvenly) {
    host::RandomSeed::Set(20261224);  // a fixed draw: the bounds are three standard deviations wide
    Start();
    Frames(2);
    Tap();
    Finish();
    Frames(60);
    auto* succeed = Engine().FindComponent<Quarro::UI::Succeed>();
    ASSERT_NE(succeed, nullptr);
    constexpr int Shares = 600;
    for (int i = 0; i < Shares; ++i) {
        // Called directly because the button is gone after one share. Each call gets its own
        // frame, since the capture and the share come at the end of a frame.
        succeed->TakeScreenShotAndShare();
        Frames(1);
    }
    ASSERT_EQ(sharing_.Shares().size(), static_cast<std::size_t>(Shares));
    for (const char* key : Quarro::UI::Succeed::ShareMessageKeys) {
        const auto n = std::count_if(sharing_.Shares().begin(), sharing_.Shares().end(),
                                     [&](const host::RecordedShare& s) { return s.message == English(key); });
        // For 600 draws at one third, the standard deviation of the share is sqrt(1/3 * 2/3 /
        // 600), about 0.019. Three of them make 0.058, rounded up to 0.06, so each message may
        // come between 164 and 236 times.
        EXPECT_NEAR(static_cast<double>(n) / Shares, 1.0 / 3.0, 0.06) << key;
    }
}

// A stored level counter, which counts from zero, and the two numbers the level bar must show for
// it.
struct WrapCase {
    int stored;
    const char* current;
    const char* next;
};

class LevelNumbers : public Screens, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LevelNumbers, WrapAtTheIndexLimit) {
    Start();
    Frames(2);
    ResetOnLevel(GetParam().stored);
    Tap();
    EXPECT_EQ(TextOf(Number), GetParam().current);
    EXPECT_EQ(TextOf(NextNumber), GetParam().next);
}

// The current number is the counter modulo 9999, plus one: 9998 gives 9999, 9999 gives 1, and
// 10003 leaves 4 and gives 5. The next number is the current one plus one and does not wrap, hence
// 10000 after 9999.
INSTANTIATE_TEST_SUITE_P(Cases, LevelNumbers,
                         ::testing::Values(WrapCase{0, "1", "2"}, WrapCase{9998, "9999", "10000"},
                                           WrapCase{9999, "1", "2"}, WrapCase{10003, "5", "6"}));

// A tap in the band from y 380 to 780 of the surface always reaches the touch surface.
TEST_F(Screens, NoButtonReachesIntoTheFreeBand) {
    Start();
    auto check = [&](const char* state) {
        for (const host::UiNode& node : UiInspector::ActiveNodes(Engine())) {
            // The touch surface is meant to fill the band, so it is left out, as are elements that
            // take no touches.
            if (!node.hitTestable || node.object->Name() == "Touchpad") continue;
            // An element is clear if it ends at or above 380 or begins at or below 780. One from y
            // 300 with height 80 just passes; with height 81 it fails.
            const bool clear = node.rect.y + node.rect.height <= 380.0f || node.rect.y >= 780.0f;
            EXPECT_TRUE(clear) << state << ": " << node.path << " spans y " << node.rect.y << " to "
                               << node.rect.y + node.rect.height;
        }
    };
    Frames(40);
    check("start");
    Tap();
    Frames(40);
    Break();
    Frames(60);
    check("fail");
    // The first tap leaves the fail screen and the second starts a new attempt, which Finish()
    // then needs.
    Tap();
    Frames(2);
    Tap();
    Frames(2);
    Finish();
    Frames(80);
    check("succeed");
}

// Every label, and the level line at its longest, fits its rectangle on one line in every language.
TEST_F(Screens, EveryTextFitsOnOneLineInEveryLanguage) {
    Start();
    host::Localization& texts = host::Localization::Get();
    auto fits = [](const host::TextGraphic& text, const std::string& shown, const char* language) {
        const float room = text.GetRectTransform()->Size().x;
        // The preferred width is scaled from the nominal font size to the size really drawn: 300
        // units at size 60 become 200 at size 40. The check then allows 2% over the room.
        const float drawn = text.PreferredWidth() * static_cast<float>(text.DrawnFontSize()) /
                            static_cast<float>(text.FontSize());
        EXPECT_LE(drawn, room * 1.02f) << language << ": \"" << shown << "\" on " << text.Object().Name()
                                       << " needs " << drawn << " of " << room << " units";
        EXPECT_GE(text.DrawnFontSize(), text.FontSize() * 2 / 3)
            << language << ": \"" << shown << "\" shrinks too far to read";
    };
    for (const char* language : {"English", "Portuguese", "Spanish"}) {
        texts.SetLanguage(language);
        // Without this stop, a language that failed to load would have the previous one's texts
        // measured again under its name.
        ASSERT_EQ(texts.CurrentLanguage(), language);
        // The argument brings in components on hidden screens as well, so every label is measured
        // without opening its screen.
        for (auto* label : Engine().FindComponents<Quarro::LocalizedText>(true)) {
            auto* text = label->Object().GetComponent<host::TextGraphic>();
            ASSERT_NE(text, nullptr) << label->Object().Name();
            text->SetText(texts.GetText(label->key));
            fits(*text, text->GetText(), language);
        }
        auto* succeed = Engine().FindComponent<Quarro::UI::Succeed>(true);
        ASSERT_NE(succeed, nullptr);
        // 9999 is the highest current level the bar can show, so it gives the longest line.
        for (const int level : {9999, 100}) {
            host::TextGraphic* line = succeed->passedLevel->GetTextComponent();
            line->SetText(Quarro::UI::Succeed::FillNumber(texts.GetText(Quarro::UI::Succeed::WinKey), level));
            fits(*line, line->GetText(), language);
        }
    }
}

// Where a text's glyphs land, in surface pixels, when laid out at `pixelScale` layout pixels per canvas
// unit (0.5 in a 540x960 window, 1 at 1080x1920), as the renderer places them in the text's rectangle.
host::Rect InkOf(const host::TextGraphic& text, const host::Rect& box, float pixelScale,
                 host::GlyphSource& glyphs) {
    host::LayoutParams params;
    params.fontSize = text.DrawnFontSize();
    params.pixelScale = pixelScale;
    // The surface has two canvas units to a pixel, so the box width is doubled to get canvas
    // units. Zero stands for a text that does not wrap.
    params.wrapWidth = text.Wrap() ? 2.0f * box.width : 0.0f;
    params.bold = text.Bold();
    host::TextLayout layout;
    layout.Build(text.Runs(), params, glyphs);
    // Layout pixels per surface pixel: 1 in the small window and 2 in the large one. The box is
    // multiplied by it before aligning, and the ink is divided by it on the way back.
    const float perSurfacePixel = 2.0f * pixelScale;
    const host::Vec2 size = box.Size() * perSurfacePixel;
    const float top = layout.BlockTop(text.Alignment(), size.y);
    // The bounds start inside out, so the first visible glyph sets both corners. If none does,
    // they stay that way and the result is an empty rectangle, which Crowding() takes as no ink.
    host::Vec2 lo(1e9f), hi(-1e9f);
    for (const host::LayoutLine& line : layout.Lines()) {
        const float left = host::TextLayout::LineLeft(text.Alignment(), size.x, line.width);
        for (std::uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const host::LayoutGlyph& g = layout.Glyphs()[i];
            if (g.max.x <= g.min.x) continue;  // a blank
            lo = glm::min(lo, host::Vec2(left, top) + g.min);
            hi = glm::max(hi, host::Vec2(left, top) + g.max);
        }
    }
    if (hi.x < lo.x) return {};
    const host::Vec2 at = box.Min() + lo / perSurfacePixel;
    const host::Vec2 extent = (hi - lo) / perSurfacePixel;
    return {at.x, at.y, extent.x, extent.y};
}

// True when the rectangles overlap or stand closer than `margin` on both axes. The comparison is
// strict: with a margin of 3, one ending at x 100 and one starting at 103 do not meet.
bool Meet(const host::Rect& a, const host::Rect& b, float margin) {
    return a.x < b.x + b.width + margin && b.x < a.x + a.width + margin && a.y < b.y + b.height + margin &&
           b.y < a.y + a.height + margin;
}

bool Holds(const host::Rect& outer, const host::Rect& inner) {
    return outer.Contains(inner.Min()) && outer.Contains(inner.Max());
}

// True when one path lies beneath the other. The added slash keeps "Canvas/Store" from counting as
// a parent of "Canvas/StoreButton".
bool Related(const std::string& a, const std::string& b) {
    return a.starts_with(b + "/") || b.starts_with(a + "/");
}

// Every text on the screen now, at both window sizes, keeps clear of every other element: another
// text's glyphs, or an image that does not hold it (a button's icon, a close button beside a title).
std::vector<std::string> Crowding(const host::Engine& engine, const char* where) {
    constexpr float Margin = 3.0f;  // surface pixels
    std::vector<std::string> found;
    host::UiAtlas atlas;
    host::GlyphCache glyphs(atlas);
    const std::vector<host::UiNode> nodes = UiInspector::ActiveNodes(engine);
    auto visible = [](const host::UiNode& n) {
        const auto* g = n.object->GetComponent<host::Graphic>();
        return g && g->GetColor().a > 0.01f && n.alpha.value_or(1.0f) > 0.01f && n.rect.width > 0.0f;
    };
    for (const float pixelScale : {0.5f, 1.0f}) {
        // Entries for images, hidden elements and empty texts keep zero width and are skipped as
        // texts below.
        std::vector<host::Rect> ink(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const auto* t = nodes[i].object->GetComponent<host::TextGraphic>();
            if (t && visible(nodes[i]) && !t->GetText().empty())
                ink[i] = InkOf(*t, nodes[i].rect, pixelScale, glyphs);
        }
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (ink[i].width <= 0.0f) continue;
            for (std::size_t j = 0; j < nodes.size(); ++j) {
                if (i == j || !visible(nodes[j]) || Related(nodes[i].path, nodes[j].path)) continue;
                const bool isText = nodes[j].object->GetComponent<host::TextGraphic>() != nullptr;
                // Two texts are compared only with the later one as j, so a clash between them is
                // reported once.
                if (isText && (j < i || ink[j].width <= 0.0f || !Meet(ink[i], ink[j], Margin))) continue;
                // An image that holds the whole ink is its background and is fine. One that covers
                // the ink partly, or comes within the margin beside it, is reported.
                if (!isText && (!Meet(ink[i], nodes[j].rect, Margin) || Holds(nodes[j].rect, ink[i])))
                    continue;
                found.push_back(std::string(where) + " at " + (pixelScale < 1.0f ? "540x960" : "1080x1920") +
                                ": \"" + *nodes[i].text + "\" (" + nodes[i].path + ") meets " +
                                nodes[j].path);
            }
        }
    }
    return found;
}

TEST_F(Screens, NoTextMeetsAnotherElementOnAnyScreenInAnyLanguage) {
    std::vector<std::string> crowded;
    auto look = [&](const std::string& where, int settle = 90) {
        Frames(settle);  // every entrance played out, or a moment into a passing note
        for (std::string& c : Crowding(Engine(), where.c_str())) crowded.push_back(std::move(c));
    };
    for (const char* language : {"English", "Portuguese", "Spanish"}) {
        SCOPED_TRACE(language);
        // The language is applied at start, so each round runs a session just to store the choice,
        // ends it, and starts another on the same data.
        session_.reset();
        Start();
        session_->Store().SetString("LENGUAGE_CONF", language);
        session_.reset();
        Start();
        ASSERT_EQ(host::Localization::Get().CurrentLanguage(), language);
        const std::string in = std::string(language) + " ";
        look(in + "start");
        Click("StoreButton");
        look(in + "store, balls");
        Click("HoleTab");
        look(in + "store, holes");
        // Several screens have a CloseButton, so the path says which one is meant.
        Click("Canvas/Store/CloseButton");
        Frames(60);
        Click("DailyButton");
        look(in + "daily");
        Click("Canvas/Daily/CloseButton");
        Frames(60);
        Click("SettingsButton");
        look(in + "settings");
        Click("Canvas/Settings/CloseButton");
        Frames(60);
        Tap();
        look(in + "game");
        Engine().FindComponent<Quarro::HoleIncreaser>()->RunEffect();
        // 25 frames, about 0.4 s, catch the effect while it is still showing; the default 90 could
        // outlast it.
        look(in + "game, meter full", 25);
        Break();
        look(in + "fail");
        Tap();
        Frames(2);
        Tap();
        Frames(2);
        Finish();
        look(in + "succeed");
        // The file is put where a share takes its picture from before the button is pressed, so it
        // exists when the share runs.
        std::ofstream(dataDir_ / "screenshot.png") << "png";
        Click("ShareButton");
        look(in + "succeed, saved", 20);
    }
    // Failures are reported after all languages and screens, so one run lists every clash.
    for (const std::string& c : crowded) ADD_FAILURE() << c;
}

}  // namespace
}  // namespace gametest
