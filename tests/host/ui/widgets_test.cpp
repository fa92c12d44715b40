/*
 * Drives a toggle and a dropdown with simulated taps on a 1080 x 1920 canvas and checks their
 * state, their reports and the objects they show. A tap goes through the pointer queue and one
 * engine frame, so the results can be read as soon as Tap returns. DropdownTest adds a dropdown
 * with a caption and three options, the second chosen, and collects the reported values in heard.
 * Positions have y growing upward, and the expected rectangles follow from the dropdown's place at
 * (100, 1000), 400 x 100.
 */
#include <gtest/gtest.h>

#include "host/ui/dropdown.h"
#include "host/ui/dropdown_parts.h"
#include "host/ui/text.h"
#include "host/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using host::Vec2;

class WidgetsTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas("Canvas");
    }
    // Press and release are queued together and handled in the same frame, at one position, so
    // they make a click and not a drag.
    void Tap(Vec2 at) {
        Down(at);
        Up(at);
        Step();
    }
    host::GameObject* canvas = nullptr;
};

// A new toggle starts on, so the first tap turns it off. The check covers the whole toggle, so
// taps have to reach the toggle both with the check shown and with it hidden.
TEST_F(WidgetsTest, ToggleFlipsOnClickAndReportsEveryChange) {
    host::GameObject& o = Rect("toggle", *canvas, 0, 0, 100, 100);
    o.AddComponent<host::Image>();
    auto& toggle = o.AddComponent<host::Toggle>();
    auto& check = Rect("check", o, 0, 0, 100, 100).AddComponent<host::Image>();
    toggle.SetGraphic(&check);
    std::vector<bool> heard;
    toggle.OnValueChanged().Connect([&](bool on) { heard.push_back(on); });

    Tap({50, 50});
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(check.Enabled());
    Tap({50, 50});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());
    toggle.SetIsOn(true);  // no change, no report
    // The silent setter adds nothing to heard but must still update the graphic, as the last check
    // shows.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_FALSE(check.Enabled());
}

class DropdownTest : public WidgetsTest {
  protected:
    // The options are set before the value because values are kept within the options there are.
    // The starting value is set silently, so heard is empty when a test begins.
    void SetUp() override {
        WidgetsTest::SetUp();
        host::GameObject& o = Rect("dropdown", *canvas, 100, 1000, 400, 100);
        o.AddComponent<host::Image>();
        dropdown = &o.AddComponent<host::Dropdown>();
        caption = &Rect("caption", o, 0, 0, 400, 100).AddComponent<host::Text>();
        dropdown->SetCaptionText(caption);
        dropdown->SetOptions({"Spanish", "English", "Portuguese"});
        dropdown->SetValueWithoutNotify(1);
        dropdown->OnValueChanged().Connect([&](int v) { heard.push_back(v); });
    }
    host::Dropdown* dropdown = nullptr;
    host::Text* caption = nullptr;
    std::vector<int> heard;
};

TEST_F(DropdownTest, ClickOpensListBelowAndChoosingAnOptionClosesIt) {
    EXPECT_EQ(caption->GetText(), "English");
    Tap({300, 1050});
    ASSERT_TRUE(dropdown->IsExpanded());
    host::GameObject* list = dropdown->List();
    ASSERT_EQ(list->GetTransform().ChildCount(), 3);
    // One item per option, each as tall as the dropdown, hanging from its lower edge.
    const host::Rect third =
        list->GetTransform().Child(2)->Object().GetComponent<host::RectTransform>()->ScreenRect();
    // The items hang at 900, 800 and 700 below the dropdown's lower edge at 1000, so the tap at y
    // 750 hits the middle of the third.
    EXPECT_EQ(third, (host::Rect{100, 700, 400, 100}));

    Tap({300, 750});  // "Portuguese"
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->GetText(), "Portuguese");
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(engine.Find("Dropdown List"), nullptr) << "the list objects are destroyed";
}

TEST_F(DropdownTest, ClickOutsideTheListClosesItWithoutChoosing) {
    Tap({300, 1050});
    ASSERT_TRUE(dropdown->IsExpanded());
    Tap({900, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 1);
    EXPECT_TRUE(heard.empty());
    Tap({300, 1050});
    // The second tap must close the list and not open it again at once.
    Tap({300, 1050});  // the dropdown itself lies under the blocker: closes too
    EXPECT_FALSE(dropdown->IsExpanded());
}

// A styled list: its sprite 9-sliced, the items inset by the padding, only the chosen one highlighted,
// the text in the style's colour, a shadow under the list; every item still takes presses.
TEST_F(DropdownTest, AStyledListDrawsWithItsSpriteColoursAndShadow) {
    host::DropdownStyle style;
    style.sprite = "ui/button.png";
    style.border = {48, 48, 48, 48};
    style.listColor = {1, 1, 1, 1};
    style.chosenColor = {1, 0.5f, 0.2f, 1};
    style.textColor = {0.1f, 0.1f, 0.2f, 1};
    style.boldChosen = true;
    style.padding = 10;
    style.shadowSprite = "ui/button_shadow.png";
    style.shadowSpread = 20;
    dropdown->SetStyle(style);
    Tap({300, 1050});
    host::GameObject* list = dropdown->List();
    ASSERT_NE(list, nullptr);
    const auto* back = list->GetComponent<host::Image>();
    EXPECT_EQ(back->Sprite(), "ui/button.png");
    EXPECT_TRUE(back->Sliced());
    // Three items of 100 and the padding of 10 above and below make 320, hanging from 1000 down to
    // 680.
    EXPECT_EQ(list->GetComponent<host::RectTransform>()->ScreenRect(), (host::Rect{100, 680, 400, 320}));
    for (int i = 0; i < 3; ++i) {
        host::GameObject& item = list->GetTransform().Child(i)->Object();
        const auto* image = item.GetComponent<host::Image>();
        // The padding takes 10 from each side, leaving a width of 380. The first item's top is at
        // 990, so its lower edge is at 890 and the others follow 100 apart.
        EXPECT_EQ(item.GetComponent<host::RectTransform>()->ScreenRect(),
                  (host::Rect{110, 890.0f - 100.0f * i, 380, 100}));
        // Items that aren't chosen are made transparent, not disabled, because their image still
        // has to take presses.
        EXPECT_EQ(image->GetColor().a, i == 1 ? 1.0f : 0.0f) << "only the chosen item is highlighted";
        EXPECT_TRUE(image->RaycastTarget());
        const auto* label = item.GetTransform().Child(0)->Object().GetComponent<host::Text>();
        EXPECT_EQ(label->GetColor(), style.textColor);
        EXPECT_EQ(label->Bold(), i == 1);
    }
    host::GameObject* shadow = engine.Find("Shadow");
    ASSERT_NE(shadow, nullptr);
    // The shadow reaches 20 beyond the list on each side: 100 - 20 = 80, 680 - 20 = 660, and 40
    // more in width and height.
    EXPECT_EQ(shadow->GetComponent<host::RectTransform>()->ScreenRect(), (host::Rect{80, 660, 440, 360}));
    Tap({300, 700});  // the last item, inside the padding's reach
    EXPECT_EQ(dropdown->Value(), 2);
}

// With the dropdown at y 150 there are 150 units below it and the list needs 300, so it stands on
// the upper edge at 150 + 100 = 250.
TEST_F(DropdownTest, ListOpensUpwardWithoutRoomBelow) {
    auto* rect = dropdown->Object().GetComponent<host::RectTransform>();
    rect->SetAnchoredPosition({100, 150});
    dropdown->Show();
    const host::Rect list = dropdown->List()->GetComponent<host::RectTransform>()->ScreenRect();
    EXPECT_EQ(list, (host::Rect{100, 250, 400, 300}));
}

// Out-of-range values are pulled to the nearest end and reported as the value they became: 7 as 2
// and -1 as 0. Replacing the options leaves the value at 0, so nothing more is reported.
TEST_F(DropdownTest, ValueStaysWithinTheOptions) {
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->SetValue(-1);
    EXPECT_EQ(dropdown->Value(), 0);
    dropdown->SetOptions({"Only"});
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(heard, (std::vector<int>{2, 0}));
}

TEST_F(DropdownTest, DeactivatingTheDropdownClosesItsList) {
    dropdown->Show();
    ASSERT_TRUE(dropdown->IsExpanded());
    // The list has to close during this call, as no frame runs before the check.
    dropdown->Object().SetActive(false);
    EXPECT_FALSE(dropdown->IsExpanded());
}

}  // namespace
