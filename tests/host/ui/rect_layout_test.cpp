/*
 * Checks how anchors, pivots, scales and canvases turn into screen pixels, counted from the
 * lower-left corner with y up. The tests build rectangles under a canvas, or one without any, and
 * compare ScreenRect, or DrawRect for images, with results worked out by hand. Two tables drive
 * the parameterised tests, one for anchor settings and one for screen sizes. The screen is
 * 1080×1920 unless a test sets another size.
 */
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using host::Rect;
using host::RectTransform;
using host::Vec2;

// Compares within a thousandth of a pixel, because scaled and anchored values are float products.
// A failure is reported at these lines, not at the caller's.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class UiLayoutTest : public uitest::UiTest {};

struct LayoutCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    // Anchors are fractions of the parent. The size is the parent's size times the anchor span,
    // plus sizeDelta; the pivot point sits at position, counted from the point at the pivot's
    // fraction between the anchors.
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect expected;  // pixels on a 1080×1920 screen
};

class RectLayoutTest : public uitest::UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesRectangleInCanvas) {
    const LayoutCase& c = GetParam();
    host::GameObject& canvas = MakeCanvas("Canvas");
    host::GameObject& o = engine.CreateObject("o", &canvas.GetTransform());
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.position);
    rect.SetSizeDelta(c.sizeDelta);
    ExpectRect(rect.ScreenRect(), c.expected);
}

// UpperRightCorner: x = 1080 - 10 - 200 = 870 and y = 1920 - 20 - 50 = 1850. StretchWithMargins:
// the width is 1080 - 100 = 980, centred, which leaves 50 on each side. TopBar: the top edge is at
// 1920 - 10 = 1910, so y = 1910 - 100 = 1810.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"Centre", Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100), {490, 910, 100, 100}},
        LayoutCase{"LowerLeftCorner", Vec2(0), Vec2(0), Vec2(0), {10, 20}, {200, 50}, {10, 20, 200, 50}},
        LayoutCase{
            "UpperRightCorner", Vec2(1), Vec2(1), Vec2(1), {-10, -20}, {200, 50}, {870, 1850, 200, 50}},
        LayoutCase{
            "StretchWithMargins", Vec2(0), Vec2(1), Vec2(0.5f), Vec2(0), {-100, -200}, {50, 100, 980, 1720}},
        LayoutCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 100}, {0, 1810, 1080, 100}},
        LayoutCase{
            "PivotTopLeftAtCentre", Vec2(0.5f), Vec2(0.5f), {0, 1}, Vec2(0), Vec2(100), {540, 860, 100, 100}},
        LayoutCase{"PivotInsideStretch", Vec2(0), Vec2(1), Vec2(0), {30, 40}, Vec2(0), {30, 40, 1080, 1920}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiLayoutTest, NestedRectanglesFollowTheirParentAndItsScale) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    // In a test body Rect is the fixture's builder function, which hides the host::Rect type that
    // ExpectRect takes.
    host::GameObject& panel = Rect("panel", canvas, 100, 200, 400, 300);
    host::GameObject& inner = engine.CreateObject("inner", &panel.GetTransform());
    auto& rect = inner.AddComponent<RectTransform>();
    rect.SetAnchors(Vec2(0), Vec2(1));
    // With full stretch this makes inner 20 smaller than the panel each way: 380×280, with a
    // margin of 10 on every side.
    rect.SetSizeDelta({-20, -20});
    ExpectRect(rect.ScreenRect(), {110, 210, 380, 280});
    EXPECT_EQ(rect.Size(), Vec2(380, 280));

    // The panel's pivot is its lower-left corner: halving its scale shrinks both towards that corner.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    ExpectRect(panel.GetComponent<RectTransform>()->ScreenRect(), {100, 200, 200, 150});
    // The margin is scaled along with the size: x = 100 + 10 * 0.5 = 105 and the width is 380 *
    // 0.5 = 190.
    ExpectRect(rect.ScreenRect(), {105, 205, 190, 140});
    EXPECT_EQ(rect.Size(), Vec2(380, 280)) << "size in canvas units ignores the scale";
}

TEST_F(UiLayoutTest, PlainTransformsBetweenRectanglesAreSkipped) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    host::GameObject& panel = Rect("panel", canvas, 100, 200, 400, 300);
    // Group has no RectTransform, so leaf is laid out against panel: x = 100 + 10 = 110.
    host::GameObject& group = engine.CreateObject("group", &panel.GetTransform());
    host::GameObject& leaf = Rect("leaf", group, 10, 10, 50, 50);
    ExpectRect(leaf.GetComponent<RectTransform>()->ScreenRect(), {110, 210, 50, 50});
}

struct ScreenCase {
    int width, height;
    // The smaller of width / 1080 and height / 1920. For 540×1200 these are 0.5 and 0.625, so the
    // scale is 0.5.
    float scale;
    // Screen size divided by the scale, in canvas units: 540×1200 at 0.5 gives 1080×2400, so the
    // side that did not decide gets extra room.
    Vec2 canvasSize;
    // In screen pixels, so offset and size are scaled too. At 540×1200 the 20 units become 10
    // pixels: x = 540 - 10 - 100 = 430 and y = 1200 - 10 - 50 = 1140.
    Rect cornerBox;  // 200×100 at the upper-right corner, 20 units in
};

class CanvasScalingTest : public uitest::UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasScalingTest, ScalesReferenceLayoutToScreen) {
    const ScreenCase& c = GetParam();
    host::Screen::SetSize(c.width, c.height);
    host::GameObject& canvas = MakeCanvas("Canvas");
    EXPECT_FLOAT_EQ(canvas.GetComponent<host::Canvas>()->ScaleFactor(), c.scale);
    EXPECT_NEAR(canvas.GetComponent<host::Canvas>()->Size().x, c.canvasSize.x, 1e-2f);
    EXPECT_NEAR(canvas.GetComponent<host::Canvas>()->Size().y, c.canvasSize.y, 1e-2f);

    host::GameObject& o = engine.CreateObject("box", &canvas.GetTransform());
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(Vec2(1), Vec2(1));
    rect.SetPivot(Vec2(1));
    rect.SetAnchoredPosition({-20, -20});
    rect.SetSizeDelta({200, 100});
    ExpectRect(rect.ScreenRect(), c.cornerBox);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalingTest,
                         ::testing::Values(ScreenCase{1080, 1920, 1.0f, {1080, 1920}, {860, 1800, 200, 100}},
                                           ScreenCase{540, 960, 0.5f, {1080, 1920}, {430, 900, 100, 50}},
                                           // Taller than the reference: the width decides.
                                           ScreenCase{540, 1200, 0.5f, {1080, 2400}, {430, 1140, 100, 50}},
                                           // Wider than the reference: the height decides.
                                           ScreenCase{
                                               2160, 1920, 1.0f, {2160, 1920}, {1940, 1800, 200, 100}}));

TEST_F(UiLayoutTest, CanvasCoversScreenWhateverItsOwnRectangleSays) {
    host::Screen::SetSize(540, 960);
    host::GameObject& canvas = MakeCanvas("Canvas");
    auto& own = canvas.AddComponent<RectTransform>();
    // An offset that would show in the results if the canvas's own rectangle took part in the
    // layout.
    own.SetAnchoredPosition({300, 300});
    ExpectRect(own.ScreenRect(), {0, 0, 540, 960});
    host::GameObject& full = engine.CreateObject("full", &canvas.GetTransform());
    auto& rect = full.AddComponent<RectTransform>();
    rect.SetAnchors(Vec2(0), Vec2(1));
    // Under full stretch sizeDelta is added to the parent's size, so zero makes the rectangle
    // match the canvas exactly.
    rect.SetSizeDelta(Vec2(0));
    ExpectRect(rect.ScreenRect(), {0, 0, 540, 960});
    EXPECT_EQ(rect.GetCanvas(), canvas.GetComponent<host::Canvas>());
}

TEST_F(UiLayoutTest, RectangleOutsideAnyCanvasUsesScreenPixels) {
    host::Screen::SetSize(540, 960);
    host::GameObject& o = engine.CreateObject("loose");
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetAnchors(Vec2(1), Vec2(1));
    rect.SetPivot(Vec2(1));
    rect.SetSizeDelta({100, 50});
    // A canvas would scale by 0.5 on this screen; without one the size stays 100×50, and x = 540 -
    // 100 = 440.
    ExpectRect(rect.ScreenRect(), {440, 910, 100, 50});
    EXPECT_EQ(rect.GetCanvas(), nullptr);
}

TEST_F(UiLayoutTest, ImageDrawRectKeepsAspectThenFillsFromTheLeft) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    auto& image = Rect("img", canvas, 100, 100, 400, 400).AddComponent<host::Image>();
    ExpectRect(image.DrawRect({200, 100}), {100, 100, 400, 400});
    image.SetPreserveAspect(true);
    // The largest 2:1 area in 400×400 is 400×200, centred: y = 100 + (400 - 200) / 2 = 200.
    ExpectRect(image.DrawRect({200, 100}), {100, 200, 400, 200});
    ExpectRect(image.DrawRect({100, 200}), {200, 100, 200, 400});
    image.SetFillAmount(0.25f);
    // The fill cuts the fitted rectangle, not the full one: 400 * 0.25 = 100 wide, with the left
    // edge and the height unchanged.
    ExpectRect(image.DrawRect({200, 100}), {100, 200, 100, 200});
}

TEST_F(UiLayoutTest, FillAmountStaysWithinZeroAndOne) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    auto& image = Rect("img", canvas, 0, 0, 10, 10).AddComponent<host::Image>();
    // NaN needs its own case: comparisons with it are false, so a plain clamp would let it
    // through.
    for (auto [in, out] : {std::pair{0.4f, 0.4f}, {1.7f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}}) {
        image.SetFillAmount(in);
        EXPECT_FLOAT_EQ(image.FillAmount(), out) << in;
    }
}

}  // namespace
