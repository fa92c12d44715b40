// Buttons through the real UI event system: the pressed looks of the three variants, the show
// animations, the click actions and hit testing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/base_button.h"
#include "framework/ui/base_button_color.h"
#include "framework/ui/base_button_image.h"
#include "framework/ui/base_button_scale.h"
#include "host/core/registry.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using host::Color;
using Tessel::UI::BaseButton;

constexpr host::Vec2 kOn{50.0f, 50.0f};  // inside every button made here
constexpr float kTick = 0.025f;          // frames in which 0.05 s and 0.1 s fall exactly on a frame

class ButtonTest : public UiTest {
  protected:
    template <typename T>
    T& Button(const std::string& name = "button", Color color = Color(1.0f)) {
        host::GameObject& o = Make(name);
        o.AddComponent<host::Image>().SetColor(color);
        return Attach<T>(o, [](T&) {});
    }
    // The press reaches the button in the next frame; so does the release.
    void Tap() {
        Press(kOn);
        Frames(1, kTick);
        Release(kOn);
        Frames(1, kTick);
    }
};

TEST_F(ButtonTest, ScaleButtonReleasedHalfWayGrowsBackFromWhereItWasInOneTenthOfASecond) {
    auto& button = Button<Tessel::UI::BaseButtonScale>();
    host::Time::SetTimeScale(0.5f);  // a UI button is not slowed down
    // Input comes first in a frame and the tweens advance at its end, that frame's time included.
    Press(kOn);
    Frames(2, kTick);
    EXPECT_NEAR(button.GetScaleX(), 0.9f, 1e-5f);  // 0.05 s of 0.1 s towards 0.8
    Release(kOn);
    Frames(1, kTick);  // the shrink is killed at 0.9 and the growth advances a quarter
    EXPECT_NEAR(button.GetScaleX(), 0.925f, 1e-5f);
    Frames(1, kTick);
    EXPECT_NEAR(button.GetScaleX(), 0.95f, 1e-5f);
    Frames(2, kTick);
    EXPECT_NEAR(button.GetScaleX(), 1.0f, 1e-5f);
    EXPECT_FALSE(button.IsAnySequenceRunning());
}

void ExpectColorNear(const Color& actual, const Color& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i;
}

TEST_F(ButtonTest, ColorButtonTintsWhileHeldAndReturnsToItsCreationColour) {
    const Color creation{0.2f, 0.4f, 0.6f, 1.0f};
    auto& button = Button<Tessel::UI::BaseButtonColor>("button", creation);
    EXPECT_EQ(button.pressedColor, Color(200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f));
    Press(kOn);
    Frames(10, kTick);  // 0.25 s: the tint of 0.2 s is done
    ExpectColorNear(button.GetColor(), button.pressedColor);
    EXPECT_FALSE(button.IsAnySequenceRunning());
    button.SetColor({0.0f, 1.0f, 0.0f, 1.0f});  // set later: not what the release goes back to
    Release(kOn);
    Frames(4, kTick);  // half-way back from the current colour
    ExpectColorNear(button.GetColor(), {0.1f, 0.7f, 0.3f, 1.0f});
    Frames(4, kTick);
    ExpectColorNear(button.GetColor(), creation);
}

TEST_F(ButtonTest, ImageButtonShowsItsPressedPictureOnlyWhileHeld) {
    host::GameObject& o = Make("button");
    auto& image = o.AddComponent<host::Image>();
    image.SetSprite("ui/other.png");
    Attach<Tessel::UI::BaseButtonImage>(o, [](auto& b) {
        b.normalImage = "ui/up.png";
        b.pressedImage = "ui/down.png";
    });
    EXPECT_EQ(image.Sprite(), "ui/up.png");
    Press(kOn);
    Frames(1);
    EXPECT_EQ(image.Sprite(), "ui/down.png");
    Release({900.0f, 900.0f});  // released elsewhere: no click, but the look comes back
    Frames(1);
    EXPECT_EQ(image.Sprite(), "ui/up.png");
}

TEST_F(ButtonTest, AnimateScaleShowStartsFromNothingAndOvershootsBeforeSettling) {
    auto& button = Button<Tessel::UI::BaseButtonScale>();
    button.AnimateScaleShow(0.3f);
    EXPECT_EQ(button.GetScale(), host::Vec3(0.0f));
    float highest = 0.0f;
    for (int i = 0; i < 12; ++i) {
        Frames(1, kTick);
        highest = std::max(highest, button.GetScaleX());
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_EQ(button.GetScale(), host::Vec3(1.0f));
}

TEST_F(ButtonTest, AnimateFadeShowStartsTransparentAndEasesIn) {
    auto& button = Button<BaseButton>();
    button.AnimateFadeShow(0.2f);
    EXPECT_EQ(button.GetFade(), 0.0f);
    Frames(1, kTick);  // the tween starts
    Frames(4, kTick);
    EXPECT_GT(button.GetFade(), 0.0f);
    EXPECT_LT(button.GetFade(), 0.5f);  // in-sine is slow at first
    Frames(4, kTick);
    EXPECT_EQ(button.GetFade(), 1.0f);
}

// A target with one operation that writes to a shared list.
class Counter : public host::Component {
  public:
    std::vector<std::string>* log = nullptr;
    void Count() { log->push_back(Object().Name()); }
    static void Describe(host::Fields<Counter>& f) { f.Operation("Count", &Counter::Count); }
};

TEST_F(ButtonTest, AClickRunsTheBoundActionsInOrderAndSkipsATargetDestroyedMeanwhile) {
    host::ComponentRegistry::Register<Counter>("Counter");
    auto& button = Button<BaseButton>();
    std::vector<Counter*> counters;
    for (const char* name : {"first", "second", "third"}) {
        auto& c = engine->CreateObject(name).AddComponent<Counter>();
        c.log = &log;
        button.onClick.push_back(*host::BoundOperation::Find(c.Object(), "Count"));
        counters.push_back(&c);
    }
    Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    engine->DestroyImmediate(counters[1]->Object());
    log.clear();
    Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
}

TEST_F(ButtonTest, AButtonWhoseImageIsNotHitTestableGetsNoTouches) {
    auto& button = Button<BaseButton>();
    auto& c = engine->CreateObject("target").AddComponent<Counter>();
    c.log = &log;
    host::ComponentRegistry::Register<Counter>("Counter");
    button.onClick.push_back(*host::BoundOperation::Find(c.Object(), "Count"));
    EXPECT_TRUE(button.IsRaycaseTarget());
    button.SetRaycastTarget(false);
    EXPECT_FALSE(button.IsRaycaseTarget());
    EXPECT_FALSE(button.image->RaycastTarget());
    Tap();
    EXPECT_TRUE(log.empty());
    button.SetRaycastTarget(true);
    Tap();
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace uitest
