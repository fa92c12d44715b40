// What the UI drawer emits: quads per image and glyph, in drawing order, in window pixels (y down).
#include "host/ui/canvas_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "alloc_counter.h"
#include "host/core/resources.h"
#include "host/render/null_render_backend.h"
#include "host/render/renderer.h"
#include "host/render/texture.h"
#include "host/ui/immediate_label.h"
#include "host/ui/rich_text.h"
#include "host/ui/text.h"
#include "ui_fixture.h"

namespace {

using host::Color;
using host::ScreenQuad;
using host::Vec2;

// Starts inverted so the first quad folded in sets both corners. With no quads folded in it stays
// inverted and Size() comes out negative, so a "greater than" check on the size also fails for an
// empty frame.
struct Bounds {
    Vec2 min{1e9f};
    Vec2 max{-1e9f};
    Vec2 Size() const { return max - min; }
    Vec2 Center() const { return 0.5f * (min + max); }
};

// Folds the quads of [begin, end) into one box. The end is clamped to the list, so the default
// means "to the last quad", and a larger begin skips quads drawn earlier, such as a background
// image.
Bounds BoundsOf(const std::vector<ScreenQuad>& quads, std::size_t begin = 0, std::size_t end = SIZE_MAX) {
    Bounds b;
    for (std::size_t i = begin; i < std::min(end, quads.size()); ++i) {
        b.min = glm::min(b.min, quads[i].min);
        b.max = glm::max(b.max, quads[i].max);
    }
    return b;
}

void ExpectVec(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Each test builds a small hierarchy under `canvas`, calls Draw() and reads the quads back. Helper
// rectangles are given from the bottom left with y up while quads come out with y down, so on the
// 1920 pixel high screen a box at y 200 with height 50 spans 1670 to 1720.
class CanvasRendererTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = &MakeCanvas("Canvas");
    }
    // Only a test that called Picture() has anything to undo. The asset root goes back and the
    // texture cache is emptied before the folder is deleted, so no later test finds a picture
    // cached from it.
    void TearDown() override {
        if (!assets_.empty()) {
            host::Resources::SetRoot(QUARRO_ASSET_DIR);
            host::Textures::ClearCache();
            std::filesystem::remove_all(assets_);
        }
        UiTest::TearDown();
    }

    // Collects one frame into the shared `quads` list and returns a reference to it. The next
    // Draw() clears and refills that same list, so a test comparing two frames must first copy the
    // vector or reduce it to a size or Bounds.
    const std::vector<ScreenQuad>& Draw() {
        quads.Clear();
        ui.CollectQuads(quads);
        return quads.Quads();
    }

    host::Image& MakeImage(host::GameObject& parent, float x, float y, float w, float h,
                           Color color = Color(1.0f)) {
        auto& image = Rect("image", parent, x, y, w, h).AddComponent<host::Image>();
        image.SetColor(color);
        return image;
    }
    // T defaults to plain text. Tests of markup pass host::RichText and get the same rectangle,
    // string and font size set up.
    template <typename T = host::Text>
    T& MakeText(host::GameObject& parent, float x, float y, float w, float h, std::string text,
                int size = 60) {
        auto& t = Rect("text", parent, x, y, w, h).AddComponent<T>();
        t.SetText(std::move(text));
        t.SetFontSize(size);
        return t;
    }

    // A picture under a throw-away asset folder, each pixel given by `colour(x, y)`.
    template <typename F>
    std::string Picture(const std::string& name, int w, int h, F colour) {
        // The first picture of a test creates the folder and points the asset root at it; later
        // ones reuse both. The process id in the name keeps test processes running side by side
        // out of each other's files.
        if (assets_.empty()) {
            assets_ = std::filesystem::temp_directory_path() / ("quarro_ui_" + std::to_string(::getpid()));
            std::filesystem::create_directories(assets_);
            host::Textures::ClearCache();
            host::Resources::SetRoot(assets_);
        }
        host::Texture t(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t.SetPixel(x, y, colour(x, y));
        // A failed write is reported here, but the name is still returned and the test goes on.
        EXPECT_TRUE(host::SavePng(t, assets_ / name));
        return name;
    }

    host::GameObject* canvas = nullptr;
    // Lives as long as one test, so its layout and atlas counters start afresh in each. `engine`
    // belongs to the base fixture and is therefore constructed before it.
    host::CanvasRenderer ui{engine};
    host::ScreenQuadList quads;

  private:
    std::filesystem::path assets_;
};

TEST_F(CanvasRendererTest, ImagesDrawTheirRectangleInTheirColourFilledFromTheLeft) {
    auto& image = MakeImage(*canvas, 100, 200, 400, 50, Color(1, 0, 0, 0.5f));
    // Fill cuts the width from the right: half of 400 leaves 200, so the quad runs from x 100 to
    // 300 at full height.
    image.SetFillAmount(0.5f);
    const auto& q = Draw();
    ASSERT_EQ(q.size(), 1u);
    ExpectVec(q[0].min, {100, 1920 - 250});
    ExpectVec(q[0].max, {300, 1920 - 200});
    EXPECT_EQ(q[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(q[0].texture, &ui.AtlasTexture()) << "plain rectangles sample the atlas's white texels";
    // Texture v runs upwards while GetPixel counts rows from the other end, hence 1 - v before
    // scaling by the atlas side to get a texel row.
    const float side = static_cast<float>(ui.AtlasTexture().Width());
    const Color white = ui.AtlasTexture().GetPixel(static_cast<int>(q[0].uvRect.x * side),
                                                   static_cast<int>((1.0f - q[0].uvRect.y) * side));
    EXPECT_EQ(white, Color(1.0f));

    // Both ways of being invisible are tried separately: no fill at full colour, then full fill
    // with zero alpha. Either must drop the quad altogether.
    image.SetFillAmount(0.0f);
    EXPECT_TRUE(Draw().empty());
    image.SetFillAmount(1.0f);
    image.SetAlpha(0.0f);
    EXPECT_TRUE(Draw().empty()) << "invisible images add nothing";
}

TEST_F(CanvasRendererTest, SpritesShareTheAtlasKeepTheirAspectAndFillTheirTexture) {
    const auto path = Picture("wide.png", 64, 32,
                              [](int x, int) { return x < 32 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1); });
    auto& image = MakeImage(*canvas, 0, 0, 200, 200);
    image.SetSprite(path);
    // A 64x32 picture in a 200x200 box keeps its 2:1 shape as 200x100, centred with 50 pixels free
    // above and below. The half fill then cuts the fitted 200 pixels, not the box, leaving x 0 to
    // 100.
    image.SetPreserveAspect(true);
    image.SetFillAmount(0.5f);
    const auto& q = Draw();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].texture, &ui.AtlasTexture());
    ExpectVec(q[0].min, {0, 1920 - 150});
    ExpectVec(q[0].max, {100, 1920 - 50});
    const host::Vec4 uv = q[0].uvRect;
    const auto& atlas = ui.AtlasTexture();
    const float side = static_cast<float>(atlas.Width());
    EXPECT_NEAR((uv.z - uv.x) * side, 32.0f, 1e-2f) << "half the sprite's texels";
    // The quad's upper edge has the larger v, so the height in texels is y minus w. It stays at
    // the full 32 because fill cuts only the width.
    EXPECT_NEAR((uv.y - uv.w) * side, 32.0f, 1e-2f);
    // The texels under the quad are the picture's left half.
    EXPECT_EQ(atlas.GetPixel(static_cast<int>(uv.x * side) + 1, static_cast<int>((1 - uv.y) * side) + 1),
              Color(1, 0, 0, 1));
    // One texel beyond the quad's right edge the blue half begins, which shows that the cut falls
    // exactly in the middle of the picture.
    EXPECT_EQ(atlas.GetPixel(static_cast<int>(uv.z * side) + 1, static_cast<int>((1 - uv.y) * side) + 1),
              Color(0, 0, 1, 1));
}

TEST_F(CanvasRendererTest, LargeSpritesKeepTheirOwnTextureAndMissingOnesAreReportedOnce) {
    const auto big = Picture("big.png", 600, 8, [](int, int) { return Color(0, 1, 0, 1); });
    MakeImage(*canvas, 0, 0, 600, 8).SetSprite(big);
    MakeImage(*canvas, 0, 0, 10, 10).SetSprite("missing.png");
    // Cleared after the sprites are set, so the single error counted below must come from drawing.
    // The second Draw() checks that a failed load is remembered and not reported in each frame.
    host::Log::Clear();
    const auto& q = Draw();
    // The missing sprite adds no quad at all, not even a plain rectangle, so the only quad is the
    // 600 texel wide picture.
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NE(q[0].texture, &ui.AtlasTexture());
    EXPECT_EQ(q[0].texture->Width(), 600);
    Draw();
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "missing.png"), 1);
}

TEST_F(CanvasRendererTest, SlicedImagesKeepTheirCornersAndCutTheirSlicesAtTheFill) {
    const auto path = Picture("button.png", 30, 30, [](int, int) { return Color(1.0f); });
    auto& image = MakeImage(*canvas, 100, 100, 300, 90);
    image.SetSprite(path);
    image.SetBorder({10, 10, 10, 10});
    // A copy and not a reference, since `q` is assigned from later frames. The nine slices come
    // row by row from the top left: 0 is the upper left corner, 1 the upper middle and 4 the
    // centre.
    auto q = Draw();
    ASSERT_EQ(q.size(), 9u);
    const float side = static_cast<float>(ui.AtlasTexture().Width());
    ExpectVec(q[0].min, {100, 1920 - 190});
    ExpectVec(q[0].max, {110, 1920 - 180});     // the corner keeps its ten pixels
    ExpectVec(q[4].max - q[4].min, {280, 70});  // the centre stretches
    EXPECT_NEAR((q[0].uvRect.z - q[0].uvRect.x) * side, 10.0f, 1e-2f);
    EXPECT_NEAR((q[4].uvRect.z - q[4].uvRect.x) * side, 10.0f, 1e-2f);

    // Half of 300 puts the cut at x 250. The middle column spans 110 to 390, so 140 of its 280
    // pixels remain and its ten texels are cut to five. The right column starts at 390 and
    // vanishes, leaving two columns of three rows.
    image.SetFillAmount(0.5f);
    q = Draw();
    ASSERT_EQ(q.size(), 6u) << "the right column is past the fill";
    EXPECT_NEAR(q[1].max.x, 250.0f, 1e-3f);
    EXPECT_NEAR((q[1].uvRect.z - q[1].uvRect.x) * side, 10.0f * 140.0f / 280.0f, 1e-2f);

    // Too small for its borders: they shrink alike.
    image.SetFillAmount(1.0f);
    // Borders of 10 + 10 do not fit in a width of 12, so both are scaled by 12 / 20 to 6 pixels.
    // They then meet, and the middle column has no width left to draw.
    image.GetRectTransform()->SetSizeDelta({12, 90});
    q = Draw();
    ASSERT_EQ(q.size(), 6u) << "no room for the middle column";
    EXPECT_NEAR(q[0].max.x - q[0].min.x, 6.0f, 1e-3f);
}

TEST_F(CanvasRendererTest, DrawsCanvasesBySortOrderThenTreesParentFirst) {
    // Each image is told apart by its red channel.
    auto id = [](const ScreenQuad& q) { return static_cast<int>(std::lround(q.color.r * 20)); };
    auto& top = MakeCanvas("Top", 5);
    MakeImage(top, 0, 0, 10, 10, Color(9 / 20.0f, 0, 0, 1));
    auto& parent = Rect("parent", *canvas, 0, 0, 100, 100);
    // The image sits on the parent itself, so it must come before the images of its children, 2
    // and 3.
    parent.AddComponent<host::Image>().SetColor(Color(1 / 20.0f, 0, 0, 1));
    MakeImage(parent, 0, 0, 10, 10, Color(2 / 20.0f, 0, 0, 1));
    MakeImage(parent, 0, 0, 10, 10, Color(3 / 20.0f, 0, 0, 1));
    MakeImage(*canvas, 0, 0, 10, 10, Color(4 / 20.0f, 0, 0, 1));
    // Numbers 5 and 6 must not show up: one has its object inactive, the other only its image
    // component disabled.
    MakeImage(*canvas, 0, 0, 10, 10, Color(5 / 20.0f, 0, 0, 1)).Object().SetActive(false);
    MakeImage(*canvas, 0, 0, 10, 10, Color(6 / 20.0f, 0, 0, 1)).SetEnabled(false);
    auto& nested = Rect("nested", *canvas, 0, 0, 10, 10);
    // A nested canvas sorts by its own order, not by its place in the tree. With -1 it draws
    // before the canvas that contains it, so 7 comes first.
    nested.AddComponent<host::Canvas>().SetSortOrder(-1);
    MakeImage(nested, 0, 0, 10, 10, Color(7 / 20.0f, 0, 0, 1));
    auto& tie = MakeCanvas("Tie", 0);  // same order as the first canvas, later in the hierarchy
    MakeImage(tie, 0, 0, 10, 10, Color(8 / 20.0f, 0, 0, 1));

    std::vector<int> order;
    for (const auto& q : Draw()) order.push_back(id(q));
    // Order -1 gives 7, order 0 gives the first canvas's 1 to 4 and then the tied canvas's 8, and
    // order 5 gives 9 last although it was created before most others.
    EXPECT_EQ(order, (std::vector<int>{7, 1, 2, 3, 4, 8, 9}));

    top.GetComponent<host::Canvas>()->SetEnabled(false);
    order.clear();
    for (const auto& q : Draw()) order.push_back(id(q));
    EXPECT_EQ(order, (std::vector<int>{7, 1, 2, 3, 4, 8}));
}

TEST_F(CanvasRendererTest, CanvasesOfAnotherEngineAreLeftOut) {
    MakeImage(*canvas, 0, 0, 10, 10, Color(1, 0, 0, 1));
    host::Engine other;
    host::GameObject& elsewhere = other.CreateObject("Elsewhere");
    // The order of 9 would put this canvas on top if it were collected, so both the count and the
    // colour below would give it away.
    elsewhere.AddComponent<host::Canvas>().SetSortOrder(9);
    host::GameObject& box = other.CreateObject("box", &elsewhere.GetTransform());
    box.AddComponent<host::RectTransform>();
    box.AddComponent<host::Image>().SetColor(Color(0, 1, 0, 1));
    ASSERT_EQ(Draw().size(), 1u);
    EXPECT_EQ(Draw()[0].color, Color(1, 0, 0, 1));
}

// Only sizes are compared, as scaling the parent also moves the text. Bounds are values, so the
// first frame's result survives the second Draw().
TEST_F(CanvasRendererTest, LocalScalesStretchImagesAndTexts) {
    auto& parent = Rect("parent", *canvas, 0, 0, 1080, 1920);
    MakeText(parent, 100, 100, 600, 200, "Scaled");
    const Bounds plain = BoundsOf(Draw());
    parent.GetTransform().SetLocalScale({2, 2, 1});
    const Bounds doubled = BoundsOf(Draw());
    EXPECT_NEAR(doubled.Size().x, 2 * plain.Size().x, 0.5f);
    EXPECT_NEAR(doubled.Size().y, 2 * plain.Size().y, 0.5f);
}

TEST_F(CanvasRendererTest, AnObjectScaledToNothingDrawsNothingUnderIt) {
    auto& parent = Rect("parent", *canvas, 0, 0, 1080, 1920);
    MakeText(parent, 100, 100, 600, 200, "Grows in");
    // The image lies two levels below the scaled object, so the zero scale has to reach
    // descendants and not just direct children.
    MakeImage(Rect("child", parent, 0, 0, 100, 100), 0, 0, 50, 50);
    const std::size_t shown = Draw().size();
    // One zero axis is enough to hide everything, so each axis is tried alone and then both
    // together.
    for (const host::Vec3 scale : {host::Vec3(0, 1, 1), host::Vec3(1, 0, 1), host::Vec3(0, 0, 1)}) {
        parent.GetTransform().SetLocalScale(scale);
        EXPECT_TRUE(Draw().empty()) << scale.x << " x " << scale.y;
    }
    // At this scale the 50 pixel image is half a pixel wide. Its quad and those of the glyphs must
    // still be emitted, so only an exact collapse counts as nothing.
    parent.GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    EXPECT_EQ(Draw().size(), shown) << "a tiny scale still draws";
}

TEST_F(CanvasRendererTest, TextsSitInTheirRectangleAsAligned) {
    using A = host::TextAlignment;
    // The rectangle spans x 100..700 and, y down, 1520..1820.
    auto& text = MakeText(*canvas, 100, 100, 600, 300, "Hg", 60);
    struct Case {
        A alignment;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 upper, 1 middle, 2 lower
    };
    const Case cases[] = {{A::UpperLeft, 0, 0},  {A::UpperCenter, 1, 0},  {A::UpperRight, 2, 0},
                          {A::MiddleLeft, 0, 1}, {A::MiddleCenter, 1, 1}, {A::MiddleRight, 2, 1},
                          {A::LowerLeft, 0, 2},  {A::LowerCenter, 1, 2},  {A::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(host::TextAlignmentName(c.alignment)));
        text.SetAlignment(c.alignment);
        const Bounds b = BoundsOf(Draw());
        // Stops on an empty frame, whose inverted bounds would make the position checks
        // meaningless.
        ASSERT_GT(b.Size().x, 40.0f);
        const float x[] = {b.min.x, b.Center().x, b.max.x};
        // Each wanted value is the middle of an accepted band: with a tolerance of 6 the left edge
        // may lie at 100 to 112 and the right edge at 688 to 700. That leaves room for the blank
        // space at a glyph's sides.
        const float xWanted[] = {100 + 6, 400, 700 - 6};
        EXPECT_NEAR(x[c.column], xWanted[c.column], 6.0f);
        // Ink starts a little below the line's top (the ascent is above the capitals) and ends a
        // little above its bottom.
        const float y[] = {b.min.y, b.Center().y, b.max.y};
        // With a tolerance of 9 the top of the ink may lie at 1520 to 1538 and its bottom at 1808
        // to 1826.
        const float yWanted[] = {1520 + 9, 1670, 1820 - 3};
        EXPECT_NEAR(y[c.row], yWanted[c.row], 9.0f);
    }
}

TEST_F(CanvasRendererTest, AccentedLettersDrawAsOneGlyphEach) {
    auto& text = MakeText(*canvas, 0, 0, 1080, 200, "a");
    const float plain = BoundsOf(Draw()).Size().y;
    // The letter takes two bytes in UTF-8, so a single quad shows that text is read by character
    // and that the tilde is part of the glyph.
    text.SetText("ã");
    const auto& q = Draw();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_GT(BoundsOf(q).Size().y, plain * 1.2f) << "the tilde is drawn above the letter";
    text.SetText("Ação ¿Qué? Ñ");
    // Four glyphs, five and one; the two spaces advance the pen without a quad.
    EXPECT_EQ(Draw().size(), 10u);
}

TEST_F(CanvasRendererTest, RichTextRunsTintAndBoldTheirGlyphs) {
    auto& text = MakeText<host::RichText>(*canvas, 0, 0, 1080, 200, "ab<color=#FF0000>cd</color>");
    text.SetColor(Color(1, 1, 1, 0.5f));
    const auto& q = Draw();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].color, Color(1, 1, 1, 0.5f));
    // Opaque red times white at half alpha gives red at half alpha, so fading the component fades
    // its coloured runs too.
    EXPECT_EQ(q[2].color, Color(1, 0, 0, 0.5f)) << "run colour times the component's colour";
    const float regular = BoundsOf(Draw()).Size().x;
    // The same four letters as before, so any extra width comes from the bold pair.
    text.SetText("<b>ab</b><color=#FF0000>cd</color>");
    EXPECT_GT(BoundsOf(Draw()).Size().x, regular);
}

TEST_F(CanvasRendererTest, WrapBreaksBetweenWordsAndCanBeTurnedOff) {
    auto& text = MakeText(*canvas, 0, 0, 300, 800, "one two three four", 60);
    const Bounds wrapped = BoundsOf(Draw());
    EXPECT_LE(wrapped.max.x, 302.0f) << "within the width (glyph bitmaps keep a clear texel around them)";
    EXPECT_GT(wrapped.Size().y, 100.0f) << "several lines";
    // Without wrapping the line runs on past its 300 pixel rectangle and is not cut off there.
    text.SetWrap(false);
    const Bounds single = BoundsOf(Draw());
    EXPECT_GT(single.max.x, 300.0f);
    EXPECT_LT(single.Size().y, 80.0f);
}

TEST_F(CanvasRendererTest, ATextSizedToItsPreferredWidthStaysOnOneLineAtEveryScale) {
    // The sizes give a full, a halved and an uneven scale. At 600x1000 the width and height ratios
    // to 1080x1920 differ, so rounding of glyph widths could push a last word onto a second line.
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{600, 1000}}) {
        host::Screen::SetSize(w, h);
        for (const char* s : {"Tap to continue", "LEVEL 9999", "Ação rápida", "+100"}) {
            auto& text = MakeText(*canvas, 0, 0, 10, 200, s, 64);
            // The width of 10 was only a placeholder; the preferred width has no slack, which
            // makes this the tightest rectangle that must not wrap.
            text.GetRectTransform()->SetSizeDelta({text.PreferredWidth(), 200});
            const auto& q = Draw();
            // The limit follows the screen height, for example 50 pixels at 960. It leaves room
            // for one line of size 64 but not for two.
            EXPECT_LT(BoundsOf(q).Size().y, 100.0f * h / 1920.0f) << s << " at " << w << "x" << h;
            // Removed at once, so the next string's bounds are not joined with this one's.
            engine.DestroyImmediate(text.Object());
        }
    }
}

TEST_F(CanvasRendererTest, ShadowsDrawUnderTheTextShifted) {
    auto& text = MakeText(*canvas, 0, 0, 1080, 200, "Hi");
    text.SetColor(Color(1, 1, 1, 0.5f));
    text.SetShadowColor(Color(0, 0, 0, 0.8f));
    text.SetShadowOffset({4, -6});
    const auto& q = Draw();
    ASSERT_EQ(q.size(), 4u);
    // Both shadow glyphs come first, then both letters. The shadow's alpha is multiplied by the
    // text's: 0.8 * 0.5 = 0.4.
    EXPECT_EQ(q[0].color, Color(0, 0, 0, 0.4f));
    EXPECT_EQ(q[2].color, Color(1, 1, 1, 0.5f));
    // The offset is given with y up, so -6 moves the shadow down and appears as +6 in window
    // pixels.
    ExpectVec(q[0].min - q[2].min, {4, 6});
    text.SetShadowColor(Color(0.0f));
    EXPECT_EQ(Draw().size(), 2u) << "off by default";

    // A rich text's runs colour its glyphs, not their shadow.
    auto& rich = MakeText<host::RichText>(*canvas, 0, 500, 1080, 200, "<color=#FF000080>R</color>");
    rich.SetShadowColor(Color(0, 0, 1, 1));
    const auto& r = Draw();
    // The first text, now without a shadow, still supplies quads 0 and 1. The rich text's shadow
    // is therefore quad 2 and its letter quad 3.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_NEAR(r[2].color.b, 1.0f, 1e-6f);
    EXPECT_NEAR(r[2].color.a, 128.0f / 255.0f, 1e-6f) << "but their alpha";
    EXPECT_EQ(host::Vec3(r[3].color), host::Vec3(1, 0, 0));
}

TEST_F(CanvasRendererTest, ImmediateLabelsDrawOnTopInTheirPixelRectangles) {
    MakeImage(*canvas, 0, 0, 1080, 1920);
    host::LabelStyle style;
    style.fontSize = 20;
    style.color = Color(1, 1, 0, 1);
    style.alignment = host::TextAlignment::UpperRight;
    // The rectangle is x, y, width and height in window pixels with y down, so it ends at x 310
    // and y 60 whatever the canvas does.
    host::ImmediateLabel::Draw({10, 20, 300, 40}, "60 FPS", style);
    const auto& q = Draw();
    // One background quad and five glyphs, the space adding none. The background comes first, so
    // the label's bounds start at quad 1.
    ASSERT_EQ(q.size(), 6u);
    const Bounds label = BoundsOf(q, 1);
    EXPECT_GE(label.min.y, 20.0f);
    EXPECT_LE(label.max.y, 60.0f);
    EXPECT_NEAR(label.max.x, 310.0f, 3.0f);
    EXPECT_EQ(q[1].color, Color(1, 1, 0, 1));
}

TEST_F(CanvasRendererTest, TextIsLaidOutAgainOnlyWhenItChanges) {
    auto& text = MakeText(*canvas, 0, 0, 600, 200, "Level 1");
    Draw();
    EXPECT_EQ(ui.LayoutsBuilt(), 1u);
    // Taken once the first text's glyphs are in the atlas; an unchanged version later means that
    // nothing was added to it.
    const auto atlasVersion = ui.AtlasTexture().Version();
    text.GetRectTransform()->SetAnchoredPosition({50, 70});
    text.SetColor(Color(1, 0, 0, 1));
    Draw();
    EXPECT_EQ(ui.LayoutsBuilt(), 1u) << "moving and tinting keep the layout";
    EXPECT_EQ(ui.AtlasTexture().Version(), atlasVersion) << "and the atlas";
    // Layouts belong to a text and not to its string, so the equal string still costs a second
    // layout.
    auto& same = MakeText(*canvas, 0, 300, 600, 200, "Level 1");
    Draw();
    EXPECT_EQ(ui.LayoutsBuilt(), 2u);
    EXPECT_EQ(ui.AtlasTexture().Version(), atlasVersion) << "a second text reuses the glyphs";
    // Removed so that from here each increase of the running total comes from `text` alone. Every
    // step changes one input and expects exactly one more layout.
    engine.DestroyImmediate(same.Object());

    text.SetText("Level 2");
    Draw();
    EXPECT_EQ(ui.LayoutsBuilt(), 3u);
    text.GetRectTransform()->SetSizeDelta({500, 200});
    Draw();
    EXPECT_EQ(ui.LayoutsBuilt(), 4u) << "a new wrap width";
    text.SetFontSize(40);
    Draw();
    EXPECT_EQ(ui.LayoutsBuilt(), 5u);
    host::Screen::SetSize(540, 960);
    Draw();
    EXPECT_EQ(ui.LayoutsBuilt(), 6u) << "a new canvas scale draws glyphs at a new pixel size";
}

TEST_F(CanvasRendererTest, AScreenHiddenForLongIsShownAgainWithoutANewLayout) {
    auto& text = MakeText(*canvas, 0, 0, 600, 200, "Level 1 passed");
    const std::size_t glyphs = Draw().size();
    ASSERT_EQ(ui.LayoutsBuilt(), 1u);
    text.Object().SetActive(false);
    // The text is inactive but not destroyed, so its layout must outlive any clean-up of undrawn
    // texts in these frames.
    for (int frame = 0; frame < 1300; ++frame)
        Draw();  // past the frames after which undrawn texts are looked at
    text.Object().SetActive(true);
    EXPECT_EQ(Draw().size(), glyphs);
    EXPECT_EQ(ui.LayoutsBuilt(), 1u);
}

TEST_F(CanvasRendererTest, ASteadyFrameWithABarFillingAllocatesNothing) {
    host::NullRenderBackend backend{host::NullRenderBackend::Keep::LastFrame};
    host::Renderer renderer(engine, backend);
    renderer.AddOverlay(ui);
    MakeText(*canvas, 40, 1700, 200, 120, "12");
    auto& next = MakeText<host::RichText>(*canvas, 840, 1700, 200, 120, "<b>13</b>");
    MakeImage(*canvas, 240, 1740, 600, 40, Color(0.3f, 0.3f, 0.3f, 1));
    auto& bar = MakeImage(*canvas, 240, 1740, 600, 40, Color(0.2f, 0.9f, 0.3f, 1));
    renderer.Render();
    // Two warm-up frames let layouts, glyphs and buffers settle before allocations are counted.
    renderer.Render();
    testing_support::AllocationScope allocations;
    for (int i = 0; i < 100; ++i) {
        // Fill goes from 0, where the bar has no quad, up to 0.99. The quad count thus changes
        // within the measured frames, and the last one has the bar again.
        bar.SetFillAmount(i / 100.0f);
        next.GetRectTransform()->SetAnchoredPosition({840.0f, 1700.0f + static_cast<float>(i)});
        renderer.Render();
    }
    EXPECT_EQ(allocations.Count(), 0u);
    // Two glyphs for each text plus the track and the bar. One draw call suffices because all six
    // quads use the atlas texture.
    EXPECT_EQ(backend.Overlay().size(), 6u);
    EXPECT_EQ(backend.LastFrame().drawCalls, 1);
}

TEST_F(CanvasRendererTest, AFullAtlasStartsOverOnceAndKeepsDrawingEverything) {
    host::CanvasRenderer small(engine, nullptr, 256);
    // The fixture's Draw() always uses `ui`, so the tests with an atlas size of their own need a
    // collector for that renderer.
    auto draw = [&] {
        quads.Clear();
        small.CollectQuads(quads);
        return quads.Size();
    };
    auto& first = MakeText(*canvas, 0, 1000, 1080, 200, "ABCDEFGHIJ", 48);
    auto& second = MakeText(*canvas, 0, 500, 1080, 200, "abcdefghij", 48);
    EXPECT_EQ(draw(), 20u);
    EXPECT_EQ(small.AtlasResets(), 0u);
    // The atlas holds the first twenty glyphs but not twenty more beside them. Starting over drops
    // the letters no longer shown, after which the new twenty fit.
    second.SetText("klmnopqrst");
    first.SetText("KLMNOPQRST");
    EXPECT_EQ(draw(), 20u) << "the frame is drawn whole from the fresh atlas";
    EXPECT_EQ(small.AtlasResets(), 1u);
    // Five more frames must neither start over nor change the atlas, since all glyphs shown are
    // already in it.
    const auto version = small.AtlasTexture().Version();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(draw(), 20u);
    EXPECT_EQ(small.AtlasResets(), 1u) << "never in a steady frame";
    EXPECT_EQ(small.AtlasTexture().Version(), version);
}

TEST_F(CanvasRendererTest, AFullAtlasGrowsOnceOntoANewTextureBeforeItStartsOver) {
    // The last two arguments are the largest side and the starting side: it begins at 256 and may
    // grow to 512.
    host::CanvasRenderer growing(engine, nullptr, 512, 256);
    const auto small = Picture("small.png", 120, 120, [](int, int) { return Color(1, 0, 0, 1); });
    const auto large = Picture("large.png", 200, 200, [](int, int) { return Color(0, 1, 0, 1); });
    auto& image = MakeImage(*canvas, 0, 0, 120, 120);
    image.SetSprite(small);
    auto& text = MakeText(*canvas, 0, 1000, 1080, 200, "ABCDEFGHIJ", 30);
    auto draw = [&] {
        quads.Clear();
        growing.CollectQuads(quads);
        return quads.Size();
    };
    EXPECT_EQ(draw(), 11u);
    EXPECT_EQ(growing.AtlasTexture().Width(), 256);
    // 120 + 200 exceeds 256 in either direction, so the new sprite fits neither beside nor below
    // the old one.
    image.SetSprite(large);  // no shelf left that is tall enough
    EXPECT_EQ(draw(), 11u);
    EXPECT_EQ(growing.AtlasTexture().Width(), 512) << "grown, not started over at the same size";
    ASSERT_EQ(quads.Quads()[0].texture, &growing.AtlasTexture()) << "the sprite is on the new texture";
    const host::Vec4 uv = quads.Quads()[0].uvRect;
    // The coordinates are scaled by the new side of 512. Reading two texels in from the corner
    // checks that the sprite's pixels are really on the grown texture.
    EXPECT_EQ(growing.AtlasTexture().GetPixel(static_cast<int>(uv.x * 512) + 2,
                                              static_cast<int>((1 - uv.y) * 512) + 2),
              Color(0, 1, 0, 1));
    // New letters keep filling the atlas. Each frame must still give the sprite and ten glyphs,
    // with the side staying at 512.
    for (const char* more : {"abcdefghij", "klmnopqrst", "uvwxyz+-*/", "KLMNOPQRST", "0123456789"}) {
        text.SetText(more);
        EXPECT_EQ(draw(), 11u) << more;
    }
    EXPECT_EQ(growing.AtlasTexture().Width(), 512) << "never beyond its largest size";
}

TEST_F(CanvasRendererTest, AFrameTooLargeForTheAtlasStartsItOverOnlyOnce) {
    // Eight letters of size 60 cannot fit in 64x64 together, so even a fresh atlas leaves some out
    // and starting over again would not help.
    host::CanvasRenderer tiny(engine, nullptr, 64);
    MakeText(*canvas, 0, 0, 1080, 400, "ABCDEFGH", 60);
    host::Log::Clear();
    quads.Clear();
    tiny.CollectQuads(quads);
    EXPECT_LT(quads.Size(), 8u) << "what fits is drawn";
    EXPECT_GT(quads.Size(), 0u);
    EXPECT_EQ(tiny.AtlasResets(), 1u);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Warning, "UI atlas"), 1);
    const auto version = tiny.AtlasTexture().Version();
    // A renderer that retried the missing glyphs would start over in each of these frames; the
    // reset count and the version must both stand still.
    for (int i = 0; i < 3; ++i) {
        quads.Clear();
        tiny.CollectQuads(quads);
    }
    EXPECT_EQ(tiny.AtlasResets(), 1u) << "the glyphs that did not fit are not tried every frame";
    EXPECT_EQ(tiny.AtlasTexture().Version(), version);
}

}  // namespace
