/*
 * Tests how text components measure themselves and shrink to fit. The first tests use the real
 * font and compare widths with each other, since exact values depend on the font. The later ones
 * install ByteMetrics, where a width is bytes times size, doubled for bold, so that sums can be
 * checked exactly. The installed metrics are shared by the whole process and point at a local
 * object, so each such test removes them before it returns.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/ui/font_locator.h"
#include "host/ui/font_metrics.h"
#include "host/ui/rect_transform.h"
#include "host/ui/rich_text.h"
#include "host/ui/text.h"
#include "ui_fixture.h"

namespace {

class TextWidthTest : public uitest::UiTest {
  protected:
    // Each call makes a new object, so widths compared within a test come from separate components
    // and no earlier measurement carries over.
    template <typename T = host::Text>
    T& MakeText(std::string text, int size = 32) {
        auto& t = engine.CreateObject("text").AddComponent<T>();
        t.SetText(std::move(text));
        t.SetFontSize(size);
        return t;
    }
    float Width(std::string text, int size = 32) { return MakeText(std::move(text), size).PreferredWidth(); }
    float RichWidth(std::string text, int size = 32) {
        return MakeText<host::RichText>(std::move(text), size).PreferredWidth();
    }
};

// Needs the DejaVu Sans family installed, with separate files for regular and bold; without it the
// test fails instead of being skipped.
TEST_F(TextWidthTest, FontconfigFindsDejaVuSans) {
    const auto regular = host::FindFontFile("DejaVu Sans", false);
    const auto bold = host::FindFontFile("DejaVu Sans", true);
    ASSERT_TRUE(regular && bold);
    EXPECT_TRUE(std::filesystem::exists(*regular)) << *regular;
    EXPECT_NE(regular->find("DejaVuSans"), std::string::npos) << *regular;
    EXPECT_NE(*regular, *bold);
}

TEST_F(TextWidthTest, PreferredWidthGrowsWithTextAndSize) {
    EXPECT_EQ(Width(""), 0.0f);
    const float one = Width("2");
    EXPECT_GT(one, 0.0f);
    EXPECT_LT(one, Width("25"));
    EXPECT_LT(Width("25"), Width("250"));
    // Doubling the size has to double the width only to within a tenth of the larger width.
    EXPECT_NEAR(Width("250", 64), 2.0f * Width("250", 32), 0.1f * Width("250", 64));
    EXPECT_EQ(Width("abc\nab"), Width("abc")) << "the widest line counts";
    EXPECT_EQ(Width("Play", 0), 0.0f);
}

TEST_F(TextWidthTest, RichTextMeasuresItsRunsNotItsTags) {
    EXPECT_EQ(RichWidth("<color=#FF0000>Store</color>"), Width("Store"));
    EXPECT_GT(RichWidth("<b>Store</b>"), Width("Store"));
    EXPECT_NEAR(RichWidth("<size=64>Store</size>"), Width("Store", 64), 0.5f);
    EXPECT_EQ(Width("<b>Store</b>"), Width("<b>Store</b>")) << "a plain text shows its tags";
    EXPECT_GT(Width("<b>Store</b>"), Width("Store"));
}

// Widths made of one number per byte, so the sum over runs and lines can be checked exactly.
class ByteMetrics : public host::FontMetrics {
  public:
    float LineWidth(std::string_view text, int size, bool bold) override {
        return static_cast<float>(text.size()) * static_cast<float>(size) * (bold ? 2.0f : 1.0f);
    }
};

// The first text adds 1 x 10, 2 x 20 and 1 x 10 x 2 for the bold "c". In the second the line break
// falls inside the size 20 run: "ab" gives 20, "cd" with "e" gives 40 + 10, and the wider line
// counts.
TEST_F(TextWidthTest, RunsAreMeasuredWithTheirOwnSizeAndWeight) {
    ByteMetrics metrics;
    host::FontMetrics::Use(&metrics);
    EXPECT_EQ(RichWidth("a<size=20>bb</size><b>c</b>", 10), 10.0f + 40.0f + 20.0f);
    EXPECT_EQ(RichWidth("ab<size=20>\ncd</size>e", 10), 50.0f) << "lines split inside a run";
    // The checks above are EXPECTs, so a failure still reaches this reset before metrics goes out
    // of scope.
    host::FontMetrics::Use(nullptr);
}

TEST_F(TextWidthTest, ABoldTextSetsEveryRunInTheBoldFace) {
    ByteMetrics metrics;
    host::FontMetrics::Use(&metrics);
    auto& text = MakeText<host::RichText>("a<b>b</b><size=20>c</size>", 10);
    EXPECT_EQ(text.PreferredWidth(), 10.0f + 20.0f + 20.0f);
    // A run that is already bold is not doubled again: "b" stays at 20 while "a" and "c" double.
    text.SetBold(true);
    EXPECT_EQ(text.PreferredWidth(), 20.0f + 20.0f + 40.0f) << "the runs are made again for the new face";
    for (const host::TextRun& run : text.Runs()) EXPECT_TRUE(run.bold) << run.text;
    host::FontMetrics::Use(nullptr);
}

TEST_F(TextWidthTest, BestFitShrinksATextTooWideForItsRectangle) {
    ByteMetrics metrics;
    host::FontMetrics::Use(&metrics);
    auto& text = MakeText("abcd", 20);  // 80 units wide
    auto& rect = text.Object().AddComponent<host::RectTransform>();
    rect.SetSizeDelta({50, 40});
    EXPECT_EQ(text.DrawnFontSize(), 20) << "only with best fit";
    text.SetBestFit(true);
    // Four bytes take 4 units per point of size, and 50 / 4 = 12.5 is rounded down so the text
    // still fits.
    EXPECT_EQ(text.DrawnFontSize(), 12);
    rect.SetSizeDelta({100, 40});
    EXPECT_EQ(text.DrawnFontSize(), 20) << "never larger than the font size";
    text.SetText("abcdefghij");  // 200 units
    EXPECT_EQ(text.DrawnFontSize(), 10);
    // No positive size fits ten bytes into 1 unit, so the result stops at the lower bound.
    rect.SetSizeDelta({1, 40});
    EXPECT_EQ(text.DrawnFontSize(), host::TextGraphic::MinFittedSize);
    host::FontMetrics::Use(nullptr);
}

}  // namespace
