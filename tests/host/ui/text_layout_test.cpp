// Line breaking, run styles and alignment of text layout, with a font of round numbers.
#include "host/ui/text_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/ui/glyph_source.h"

namespace {

using host::LayoutParams;
using host::TextAlignment;
using host::TextLayout;
using host::TextRun;

// Every glyph is half its size wide (a space a quarter, bold a tenth more), its line as tall as its
// size with the baseline at 0.8; "AV" kerns by a tenth. Bitmaps carry their code point in uv.x.
class RoundFont : public host::GlyphSource {
  public:
    // Boldness is ignored here, so bold and plain runs of one size share the same baseline and
    // line height.
    host::FaceMetrics Face(int size, bool) override { return {0.8f * size, static_cast<float>(size)}; }
    float Advance(int size, bool bold, char32_t cp) override {
        // A space keeps its width in bold; letters at size 10 are 5 wide, or 6 in bold.
        return cp == U' ' ? 0.25f * size : (bold ? 0.6f : 0.5f) * size;
    }
    float Kerning(int size, bool, char32_t previous, char32_t cp) override {
        // The order matters: "AV" is kerned and "VA" is not, so "AVA" at size 10 measures 5 + 5 -
        // 1 + 5 = 14.
        return previous == U'A' && cp == U'V' ? -0.1f * size : 0.0f;
    }
    // Each call overwrites the one shared bitmap, so the returned pointer describes this glyph
    // only until the next call. The offset lifts the top by the glyph's full height, which puts
    // its lower edge on the baseline with y growing downward. A space gets no size and is expected
    // to leave no glyph in the layout.
    const host::GlyphBitmap* Bitmap(int pixelSize, bool bold, char32_t cp) override {
        bitmap.advance = Advance(pixelSize, bold, cp);
        bitmap.offset = {0.0f, -0.8f * pixelSize};
        bitmap.size = cp == U' ' ? host::Vec2(0.0f) : host::Vec2(bitmap.advance, 0.8f * pixelSize);
        bitmap.uv = {static_cast<float>(cp), static_cast<float>(pixelSize), 0.0f, 0.0f};
        return &bitmap;
    }
    host::GlyphBitmap bitmap;
};

TextRun MakeRun(std::string text, bool bold = false, std::optional<host::Color> color = {},
                std::optional<int> size = {}) {
    return TextRun{std::move(text), bold, color, size};
}

std::vector<TextRun> Plain(std::string text) {
    return {MakeRun(std::move(text))};
}

// A wrap width of 0 turns wrapping off. The size and wrap width are in layout units; pixelScale is
// the number of pixels per unit.
LayoutParams Params(int size, float wrapWidth, float pixelScale = 1.0f) {
    LayoutParams p;
    p.fontSize = size;
    p.wrapWidth = wrapWidth;
    p.pixelScale = pixelScale;
    return p;
}

// The drawn characters of each line, from the code points the bitmaps carry.
std::vector<std::string> LineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.Lines()) {
        std::string s;
        // Each line owns a half-open range of the shared glyph array, and an empty line has a
        // count of 0. The code point is narrowed to one char, so this helper suits ASCII text.
        for (std::uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i)
            s += static_cast<char>(layout.Glyphs()[i].uv.x);
        out.push_back(s);
    }
    return out;
}

// The two vectors run in parallel, one entry per expected line. An empty line still needs an entry
// in both, "" and 0.
struct BreakCase {
    const char* name;
    const char* text;
    float wrapWidth;
    std::vector<std::string> lines;  // glyphs drawn per line (spaces draw none)
    std::vector<float> widths;
};

class LineBreakTest : public ::testing::TestWithParam<BreakCase> {};

// At width 30, "aa bb cc" measures 35 and breaks, while "aa bb" at 22.5 still fits. The space at
// the break counts toward neither line. A word without spaces breaks at the glyph that would
// overflow, so 20 holds four letters exactly. A line takes at least one glyph even when that glyph
// is too wide; otherwise breaking would never get ahead.
TEST_P(LineBreakTest, BreaksLines) {
    const BreakCase& c = GetParam();
    RoundFont font;
    TextLayout layout;
    layout.Build(Plain(c.text), Params(10, c.wrapWidth), font);
    EXPECT_EQ(LineTexts(layout), c.lines);
    // ASSERT keeps the loop below from reading past the lines if the layout made fewer than
    // expected.
    ASSERT_EQ(layout.Lines().size(), c.widths.size());
    for (std::size_t i = 0; i < c.widths.size(); ++i)
        EXPECT_FLOAT_EQ(layout.Lines()[i].width, c.widths[i]) << i;
    EXPECT_FLOAT_EQ(layout.Height(), 10.0f * static_cast<float>(c.lines.size()));
}

// Size 10: letters 5 wide, spaces 2.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakTest,
    ::testing::Values(
        BreakCase{"NoWrap", "aa bb cc", 0.0f, {"aabbcc"}, {35.0f}},
        BreakCase{"WrapsAtTheLastSpaceThatFits", "aa bb cc", 30.0f, {"aabb", "cc"}, {22.5f, 10.0f}},
        BreakCase{"ExactFitStays", "aa bb", 22.5f, {"aabb"}, {22.5f}},
        BreakCase{"SpacesAtABreakAreDropped", "aa   bb", 12.0f, {"aa", "bb"}, {10.0f, 10.0f}},
        BreakCase{"LongWordBreaksWhereItOverflows",
                  "abcdefghij",
                  20.0f,
                  {"abcd", "efgh", "ij"},
                  {20.0f, 20.0f, 10.0f}},
        BreakCase{"NewLinesAndEmptyLines", "a\n\nb", 0.0f, {"a", "", "b"}, {5.0f, 0.0f, 5.0f}},
        BreakCase{"NewLinesWithWrap", "aa bb\ncc", 100.0f, {"aabb", "cc"}, {22.5f, 10.0f}},
        BreakCase{"CarriageReturnsAndTabsDrawNothing", "a\r\n\tb", 0.0f, {"a", "b"}, {5.0f, 5.0f}},
        BreakCase{"TrailingSpacesDoNotWiden", "ab  ", 0.0f, {"ab"}, {10.0f}},
        BreakCase{"KerningNarrowsPairs", "AVA", 0.0f, {"AVA"}, {14.0f}},
        BreakCase{"AGlyphWiderThanTheLineStaysAlone", "ab", 3.0f, {"a", "b"}, {5.0f, 5.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// Empty text differs from an empty line between two line breaks, which does count and adds its
// height.
TEST(TextLayoutTest, EmptyTextHasNoLines) {
    RoundFont font;
    TextLayout layout;
    layout.Build(Plain(""), Params(10, 50.0f), font);
    EXPECT_TRUE(layout.Lines().empty());
    EXPECT_EQ(layout.Height(), 0.0f);
}

// On one line "ab" takes 5 + 5 and bold "cd" 6 + 6, so "e" starts at 22. The size 20 run sets the
// line's height and its baseline at 16; the size 10 glyphs reach from 8 to 16 and so sit on it
// rather than at the top.
TEST(TextLayoutTest, RunsKeepTheirSizeBoldnessAndColour) {
    RoundFont font;
    TextLayout layout;
    const host::Color red{1, 0, 0, 1};
    std::vector<TextRun> runs = {MakeRun("ab"), MakeRun("cd", true, red), MakeRun("e", false, {}, 20)};
    layout.Build(runs, Params(10, 0.0f), font);
    ASSERT_EQ(layout.Glyphs().size(), 5u);
    const auto& g = layout.Glyphs();
    EXPECT_EQ(g[0].tint, host::Color(1.0f)) << "no colour: the component's colour alone";
    EXPECT_EQ(g[2].tint, red);
    EXPECT_FLOAT_EQ(g[2].max.x - g[2].min.x, 6.0f) << "bold is wider";
    EXPECT_FLOAT_EQ(g[4].min.x, 5 + 5 + 6 + 6);
    EXPECT_FLOAT_EQ(g[4].max.x - g[4].min.x, 10.0f) << "size 20";
    EXPECT_FLOAT_EQ(layout.Height(), 20.0f) << "the tallest run sets the line";
    // All glyphs sit on one baseline, the larger run's (0.8 × 20).
    for (const auto& glyph : g) EXPECT_FLOAT_EQ(glyph.max.y, 16.0f);
}

// Breaking uses units and the results are in pixels. "aaa aaa" needs 30 + 5 + 30 = 65 units, so it
// wraps at 60 and fits at 65. Each wrapped line is 30 units, reported as 15 pixels, and two lines
// of 10 pixels make the height of 20.
TEST(TextLayoutTest, MeasuresAtItsOwnSizeAndPlacesAtThePixelSize) {
    RoundFont font;
    TextLayout layout;
    // Size 20 at half a pixel per unit: breaks as at size 20 (letters 10, space 5), drawn at 10 pixels.
    layout.Build(Plain("aaa aaa"), Params(20, 60.0f, 0.5f), font);
    EXPECT_EQ(LineTexts(layout), (std::vector<std::string>{"aaa", "aaa"}));
    EXPECT_FLOAT_EQ(layout.Lines()[0].width, 15.0f);
    EXPECT_FLOAT_EQ(layout.Glyphs()[0].uv.y, 10.0f) << "bitmaps at the pixel size";
    EXPECT_FLOAT_EQ(layout.Height(), 20.0f);
    // Building again on the same object replaces the earlier lines instead of adding to them.
    layout.Build(Plain("aaa aaa"), Params(20, 65.0f, 0.5f), font);
    EXPECT_EQ(layout.Lines().size(), 1u);
}

// Alignment is applied after the layout is built, so one layout serves all nine cases. In a box 50
// tall the block of 20 starts at 0, (50 - 20) / 2 = 15 or 30. Each line is placed by its own
// width, not the block's: centred in 100, the lines start at 40 and 45.
TEST(TextLayoutTest, AlignmentPlacesTheBlockAndEachLine) {
    RoundFont font;
    TextLayout layout;
    layout.Build(Plain("aaaa\naa"), Params(10, 0.0f), font);  // lines 20 and 10 wide, block 20 tall
    struct Case {
        TextAlignment alignment;
        float top, firstLeft, secondLeft;
    };
    const Case cases[] = {
        {TextAlignment::UpperLeft, 0, 0, 0},       {TextAlignment::UpperCenter, 0, 40, 45},
        {TextAlignment::UpperRight, 0, 80, 90},    {TextAlignment::MiddleLeft, 15, 0, 0},
        {TextAlignment::MiddleCenter, 15, 40, 45}, {TextAlignment::MiddleRight, 15, 80, 90},
        {TextAlignment::LowerLeft, 30, 0, 0},      {TextAlignment::LowerCenter, 30, 40, 45},
        {TextAlignment::LowerRight, 30, 80, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(host::TextAlignmentName(c.alignment)));
        EXPECT_FLOAT_EQ(layout.BlockTop(c.alignment, 50.0f), c.top);
        EXPECT_FLOAT_EQ(TextLayout::LineLeft(c.alignment, 100.0f, layout.Lines()[0].width), c.firstLeft);
        EXPECT_FLOAT_EQ(TextLayout::LineLeft(c.alignment, 100.0f, layout.Lines()[1].width), c.secondLeft);
    }
}

TEST(TextLayoutTest, DecodesUtf8AndReplacesMalformedBytes) {
    const std::string text =
        "a\xC3\xA7\xE2\x80\x94\xF0\x9F\x98\x80\xFF\xC3";  // a ç — 😀, a stray byte, a cut sequence
    std::vector<char32_t> decoded;
    // The loop has no step of its own: NextCodePoint moves pos forward, and must do so for
    // malformed bytes as well or the loop would not end. The stray byte and the cut sequence give
    // one replacement character each.
    for (std::size_t pos = 0; pos < text.size();) decoded.push_back(host::NextCodePoint(text, pos));
    EXPECT_EQ(decoded, (std::vector<char32_t>{U'a', 0xE7, 0x2014, 0x1F600, 0xFFFD, 0xFFFD}));
    std::size_t pos = 0;
    // These two bytes would decode to 0x2F, a slash, which has a one-byte form, so the longer form
    // must be refused.
    EXPECT_EQ(host::NextCodePoint("\xC0\xAF", pos), 0xFFFDu) << "overlong";
}

}  // namespace
