/*
 * Checks that UI screens written as JSON become live components holding the authored values, and
 * that mistakes in them are reported by field. Build takes a JSON tree through the loader in three
 * steps (build, resolve references, end construction), and the tests read the components back
 * through engine.Find. BuildError wraps one faulty component in a minimal object and returns the
 * loader's message. Component types have to be registered before the first Build, which SetUp sees
 * to. The last test leaves the loader aside and follows immediate labels, reached through static
 * calls, across a frame.
 */
#include <gtest/gtest.h>

#include "host/core/asset_error.h"
#include "host/core/json.h"
#include "host/core/resources.h"
#include "host/ui/dropdown.h"
#include "host/ui/immediate_label.h"
#include "host/ui/register_ui.h"
#include "host/ui/rich_text.h"
#include "host/ui/text.h"
#include "host/ui/toggle.h"
#include "ui_fixture.h"

namespace {

using host::Json;
using host::Vec2;

class UiComponentsTest : public uitest::UiTest {
  protected:
    // The base SetUp fixes the screen at 1080 x 1920, which the expected rectangles rely on.
    // Registration runs again before each test of this fixture, so RegisterUiComponents has to
    // bear repeated calls in one process.
    void SetUp() override {
        UiTest::SetUp();
        host::RegisterUiComponents();
    }
    // A reference may name an object further down the tree, as the toggle's graphic names its own
    // child, so references are resolved once the whole tree stands and before construction ends.
    // "screen.json" serves as the prefix of error messages; the JSON itself comes from the
    // argument.
    host::GameObject& Build(const Json& j) {
        host::LoadContext ctx("screen.json");
        host::GameObject& root = host::BuildObject(engine, j, ctx, nullptr);
        ctx.ResolveDeferred();
        engine.EndConstruction(root);
        return root;
    }
    // The component sits alone in its array, which is why the expected messages say components[0].
    // An empty result means nothing was thrown; an exception other than AssetError passes through
    // and fails the test.
    std::string BuildError(Json component) {
        try {
            Build({{"name", "bad"}, {"components", Json::array({component})}});
        } catch (const host::AssetError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(UiComponentsTest, AuthoredFieldsAreRead) {
    const Json screen = R"({
      "name": "Canvas", "components": [{"type": "Canvas", "sortOrder": 2}],
      "children": [
        {"name": "bar", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "anchoredPosition": [0, -10], "sizeDelta": [0, 100]},
          {"type": "Image", "color": [1, 0, 0, 0.5], "sprite": "ui/bar.png", "fillAmount": 0.25,
           "raycastTarget": false, "preserveAspect": true, "border": [8, 4, 8, 4]}]},
        {"name": "title", "components": [
          {"type": "RectTransform"},
          {"type": "Text", "text": "Level 1", "fontSize": 51, "color": [0, 0, 0.5, 1], "alignment": "UpperRight",
           "wrap": false, "shadowColor": [0, 0, 0, 0.5], "shadowOffset": [2, -5]},
          {"type": "RichText", "text": "<b>x</b>"}]},
        {"name": "sound", "components": [{"type": "Toggle", "isOn": false, "graphic": {"ref": "check"}}],
         "children": [{"name": "check", "id": "check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
        {"name": "language", "components": [
          {"type": "Dropdown", "options": ["Spanish", "English", "Portuguese"], "value": 2,
           "captionText": {"ref": "caption"}}],
         "children": [{"name": "caption", "id": "caption", "components": [{"type": "Text"}]}]}
      ]})"_json;
    host::GameObject& root = Build(screen);
    EXPECT_EQ(root.GetComponent<host::Canvas>()->SortOrder(), 2);

    const auto* bar = engine.Find("bar");
    const auto* rect = bar->GetComponent<host::RectTransform>();
    EXPECT_EQ(rect->AnchorMin(), Vec2(0, 1));
    EXPECT_EQ(rect->AnchorMax(), Vec2(1, 1));
    EXPECT_EQ(rect->Pivot(), Vec2(0.5f, 1));
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(0, -10));
    EXPECT_EQ(rect->SizeDelta(), Vec2(0, 100));
    // The anchors span the full width at the top edge, so the width is 1080 + 0. The pivot is the
    // bar's top, placed at 1920 - 10 = 1910, and with a height of 100 the lower edge lands at
    // 1810.
    EXPECT_EQ(rect->ScreenRect(), (host::Rect{0, 1810, 1080, 100}));
    const auto* image = bar->GetComponent<host::Image>();
    EXPECT_EQ(image->GetColor(), host::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(image->Sprite(), "ui/bar.png");
    EXPECT_EQ(image->FillAmount(), 0.25f);
    EXPECT_FALSE(image->RaycastTarget());
    EXPECT_TRUE(image->PreserveAspect());
    EXPECT_EQ(image->Border(), host::Vec4(8, 4, 8, 4));
    // No authored field asks for slicing; it is expected to follow from the non-zero border.
    EXPECT_TRUE(image->Sliced());

    const auto* text = engine.Find("title")->GetComponent<host::Text>();
    EXPECT_EQ(text->GetText(), "Level 1");
    EXPECT_EQ(text->FontSize(), 51);
    EXPECT_EQ(text->GetColor(), host::Color(0, 0, 0.5f, 1));
    EXPECT_EQ(text->Alignment(), host::TextAlignment::UpperRight);
    EXPECT_FALSE(text->Wrap());
    EXPECT_EQ(text->ShadowColor(), host::Color(0, 0, 0, 0.5f));
    EXPECT_EQ(text->ShadowOffset(), Vec2(2, -5));
    EXPECT_TRUE(text->HasShadow());
    const auto* rich = engine.Find("title")->GetComponent<host::RichText>();
    EXPECT_TRUE(rich->Wrap()) << "wrapping by default";
    EXPECT_FALSE(rich->HasShadow()) << "no shadow by default";
    EXPECT_EQ(engine.Find("title")->GetComponent<host::RichText>()->Runs().at(0).bold, true);

    const auto* toggle = engine.Find("sound")->GetComponent<host::Toggle>();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(toggle->GetGraphic(), engine.Find("check")->GetComponent<host::Image>());
    EXPECT_FALSE(toggle->GetGraphic()->Enabled()) << "the check mark follows the authored state";

    const auto* dropdown = engine.Find("language")->GetComponent<host::Dropdown>();
    // The value is a zero-based index, so 2 is the third option. The caption has no text of its
    // own in the JSON and must get "Portuguese" from the dropdown.
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(dropdown->Options().size(), 3u);
    EXPECT_EQ(engine.Find("caption")->GetComponent<host::Text>()->GetText(), "Portuguese");
}

TEST_F(UiComponentsTest, AuthoringMistakesNameTheField) {
    struct Case {
        Json component;
        std::string message;
    };
    // Several cases sit just past a limit: value 2 with two options, where 0 and 1 are valid, or a
    // border with a single negative side. "sortorder" differs from the real field in case alone,
    // so field names are matched exactly.
    const Case cases[] = {
        {{{"type", "Image"}, {"fillAmount", 1.5}},
         "screen.json: components[0].fillAmount: expected a number from 0 to 1"},
        {{{"type", "Text"}, {"alignment", "Middle"}},
         "screen.json: components[0].alignment: unknown alignment \"Middle\""},
        {{{"type", "Text"}, {"alignment", 4}}, "components[0].alignment: expected an alignment name"},
        {{{"type", "Dropdown"}, {"options", {"a", "b"}}, {"value", 2}},
         "screen.json: components[0].value: expected an index into options"},
        {{{"type", "RectTransform"}, {"anchorMin", {0}}}, "components[0].anchorMin"},
        {{{"type", "Canvas"}, {"sortorder", 1}}, "components[0].sortorder: unknown field"},
        {{{"type", "Image"}, {"border", {4, -1, 4, 4}}},
         "components[0].border: expected four sizes of 0 or more"},
    };
    for (const Case& c : cases) {
        const std::string error = BuildError(c.component);
        // A substring match, so a case may leave out the file prefix or the end of the message. An
        // empty error, meaning the mistake was accepted, fails here too.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(UiComponentsTest, ImmediateLabelsLastOneFrame) {
    const host::LabelStyle style{host::TextAlignment::UpperRight, 51, host::Color(0, 0, 0.5f, 1)};
    host::ImmediateLabel::Draw({0, 0, 1080, 38}, "16.7 ms (60 fps)", style);
    host::ImmediateLabel::Draw({0, 40, 100, 20}, "second");
    // ASSERT, because the lines below index into the list. The count also needs the list to be
    // empty when the test starts.
    ASSERT_EQ(host::ImmediateLabel::ThisFrame().size(), 2u);
    EXPECT_EQ(host::ImmediateLabel::ThisFrame()[0].text, "16.7 ms (60 fps)");
    EXPECT_EQ(host::ImmediateLabel::ThisFrame()[0].style.fontSize, 51);
    EXPECT_EQ(host::ImmediateLabel::ThisFrame()[0].rect, (host::Rect{0, 0, 1080, 38}));
    // One frame empties the list, so a label has to be drawn again in each frame that should show
    // it.
    Step();
    EXPECT_TRUE(host::ImmediateLabel::ThisFrame().empty());
    host::ImmediateLabel::Draw({0, 0, 10, 10}, "next");
    ASSERT_EQ(host::ImmediateLabel::ThisFrame().size(), 1u);
    EXPECT_EQ(host::ImmediateLabel::ThisFrame()[0].text, "next");
}

}  // namespace
