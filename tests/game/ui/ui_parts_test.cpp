// The screens' small parts: the text-and-icon layout, the number mark in localized texts and the
// frame-time overlay's label.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

#include "game/ui/fps_display.h"
#include "game/ui/succeed.h"
#include "game/ui/text_holder.h"
#include "host/core/engine.h"
#include "host/ui/font_metrics.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text.h"

namespace gametest {
namespace {

using Quarro::FPSDisplay;
using Quarro::TextHolder;
using Quarro::UI::Succeed;

// The first row is what Arrange is given, the second the centres it must return. For a pair
// centred on the origin the text's centre is -(gap + iconWidth) / 2 and the icon's is (textWidth +
// gap) / 2, so {200, 96, 30} gives -63 and 115.
struct PairCase {
    float textWidth, iconWidth, gap;
    float textX, iconX;
};

class TextHolderLayout : public ::testing::TestWithParam<PairCase> {};

// The text's right edge and the icon's left edge are `gap` apart and the pair is centred on the origin.
TEST_P(TextHolderLayout, CentresThePairWithTheGapBetween) {
    const PairCase c = GetParam();
    const TextHolder::Layout l = TextHolder::Arrange(c.textWidth, c.iconWidth, c.gap);
    EXPECT_FLOAT_EQ(l.textX, c.textX);
    EXPECT_FLOAT_EQ(l.iconX, c.iconX);
    // The places are centres, so half a width is added or taken off to reach an edge. In the coin
    // case the icon starts at 115 - 48 = 67 and the text ends at -63 + 100 = 37, which leaves the
    // 30.
    EXPECT_FLOAT_EQ((l.iconX - c.iconWidth / 2) - (l.textX + c.textWidth / 2), c.gap);
    // The pair's outer edges must be opposite numbers, as -163 and 163 are in the coin case.
    EXPECT_FLOAT_EQ((l.textX - c.textWidth / 2) + (l.iconX + c.iconWidth / 2), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextHolderLayout,
                         ::testing::Values(PairCase{0, 40, 30, -35, 15},     // an empty text
                                           PairCase{200, 96, 30, -63, 115},  // "+100" beside a coin
                                           PairCase{120, 0, 0, 0, 60},       // no icon, no gap
                                           PairCase{80, 80, 20, -50, 50}));  // equal halves

// Widths of one unit per byte and font size unit, so the places can be worked out by hand.
class ByteMetrics : public host::FontMetrics {
  public:
    float LineWidth(std::string_view text, int size, bool) override {
        // "+100" in size 10 is 4 * 10 = 40 units wide; the unnamed flag plays no part.
        return static_cast<float>(text.size() * static_cast<std::size_t>(size));
    }
};

// A holder arranges its pair again whenever what the places depend on changes, the text or not.
TEST(TextHolderPair, IsArrangedAgainWhenTheTextTheFontOrTheIconChanges) {
    ByteMetrics metrics;
    // The metrics are handed over by address. The inner block destroys the engine and its texts
    // before the metrics are withdrawn, and they are withdrawn before they go out of scope.
    host::FontMetrics::Use(&metrics);
    {
        host::Engine engine;
        host::GameObject& holderObject = engine.CreateObject("holder");
        host::GameObject& infoObject = engine.CreateObject("info", &holderObject.GetTransform());
        infoObject.AddComponent<host::RectTransform>();
        auto& text = infoObject.AddComponent<host::Text>();
        text.SetFontSize(10);
        auto& info = infoObject.AddComponent<Tessel::UI::BaseText>();
        host::GameObject& iconObject = engine.CreateObject("icon", &holderObject.GetTransform());
        auto& iconRect = iconObject.AddComponent<host::RectTransform>();
        iconRect.SetSizeDelta({40.0f, 40.0f});
        auto& icon = iconObject.AddComponent<Tessel::Core::Base>();
        auto& holder = holderObject.AddComponent<TextHolder>();
        holder.info = &info;
        holder.image = &icon;

        // The expected places come from Arrange itself, whose numbers are checked above, so a
        // failure here points at the widths the holder used or at a pair it did not place.
        const auto expectPlaces = [&](float textWidth, float iconWidth, const char* what) {
            const TextHolder::Layout l =
                TextHolder::Arrange(textWidth, iconWidth, TextHolder::DefaultDistance);
            EXPECT_FLOAT_EQ(info.GetPositionX(), l.textX) << what;
            EXPECT_FLOAT_EQ(icon.GetPositionX(), l.iconX) << what;
        };
        holder.SetText("+100");
        expectPlaces(40.0f, 40.0f, "first text");
        holder.SetText("+100");
        expectPlaces(40.0f, 40.0f, "the same text again");
        holder.SetText(12345);
        expectPlaces(50.0f, 40.0f, "a longer text");
        // The text stays the same while its width doubles from 5 * 10 to 5 * 20, so comparing
        // texts alone would not reveal that the pair has to move.
        text.SetFontSize(20);
        holder.SetText(12345);
        expectPlaces(100.0f, 40.0f, "the same text in a larger font");
        // The wider icon moves the text's centre 10 units left and leaves its own where it was,
        // since that depends on the text width and the gap. The check on `info` is the one that
        // notices.
        iconRect.SetSizeDelta({60.0f, 40.0f});
        holder.SetText(12345);
        expectPlaces(100.0f, 60.0f, "the same text beside a wider icon");
    }
    host::FontMetrics::Use(nullptr);
}

struct MarkCase {
    const char* text;
    int number;
    const char* expected;
};

class NumberMark : public ::testing::TestWithParam<MarkCase> {};

TEST_P(NumberMark, EveryMarkBecomesTheNumber) {
    const MarkCase c = GetParam();
    EXPECT_EQ(Succeed::FillNumber(c.text, c.number), c.expected);
}

// The number goes in with its sign and nothing around it, so two adjacent marks filled with -3
// give "-3-3". An unfinished mark such as "<#" is ordinary text and stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberMark,
    ::testing::Values(MarkCase{"LEVEL <#> PASSED", 1, "LEVEL 1 PASSED"}, MarkCase{"+<#>", 100, "+100"},
                      MarkCase{"<#> and <#>", 7, "7 and 7"}, MarkCase{"no number", 5, "no number"},
                      MarkCase{"<#><#>", -3, "-3-3"}, MarkCase{"<#", 2, "<#"}, MarkCase{"", 9, ""}));

TEST(FrameTimeOverlay, LabelFollowsTheScreenHeight) {
    // The label starts at the corner and takes the full width, so it is the right alignment that
    // moves the text to the other side. The height of 38 is the whole part of 2% of 1920, which is
    // 38.4.
    const host::Rect r = FPSDisplay::LabelRect(1080, 1920);
    EXPECT_EQ(r, (host::Rect{0, 0, 1080, 38}));
    EXPECT_EQ(FPSDisplay::Style(1920).fontSize, 51);
    EXPECT_EQ(FPSDisplay::Style(960).fontSize, 25);
    EXPECT_EQ(FPSDisplay::Style(960).alignment, host::TextAlignment::UpperRight);
    const host::Color c = FPSDisplay::Style(960).color;
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST(FrameTimeOverlay, TextShowsMillisecondsAndRate) {
    EXPECT_EQ(FPSDisplay::Format(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::Format(0.05f), "50.0 ms (20 fps)");
    // The rate is one over the frame time, and a floating-point division by zero gives infinity,
    // printed as "inf".
    EXPECT_EQ(FPSDisplay::Format(0.0f), "0.0 ms (inf fps)");
}

}  // namespace
}  // namespace gametest
