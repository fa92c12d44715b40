/*
 * Tests the rich text markup on plain strings, with no engine or font. One table feeds markup to
 * ParseRichText and compares the resulting runs, each a piece of text with its boldness and
 * optional colour and size. A separate test covers the two functions for revealing text bit by
 * bit, which count and cut visible characters while leaving tags whole.
 */
#include <gtest/gtest.h>

#include "host/ui/rich_text_markup.h"

namespace {

using host::Color;
using host::TextRun;

// A colour or size left empty means that no tag set it, which differs from a tag that sets a
// default value.
TextRun Run(std::string text, bool bold = false, std::optional<Color> color = {},
            std::optional<int> size = {}) {
    return TextRun{std::move(text), bold, color, size};
}

struct ParseCase {
    const char* name;
    const char* markup;
    std::vector<TextRun> runs;
};

class RichTextParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParseTest, ParsesIntoRuns) {
    EXPECT_EQ(host::ParseRichText(GetParam().markup), GetParam().runs);
}

const Color kRed{1, 0, 0, 1};

// Closing a tag brings back the value around it: in InnerSizeWins "c" returns to size 10 after the
// inner 20. A tag left open holds to the end of the text, as in ColourWithAlpha, where the last
// two digits give alpha 0x80 = 128 of 255. Tags that can't be read stay as text and join their
// neighbours in a single run. The case names become test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParseTest,
    ::testing::Values(
        ParseCase{"Empty", "", {}}, ParseCase{"Plain", "Level 12", {Run("Level 12")}},
        ParseCase{"Bold", "a<b>b</b>c", {Run("a"), Run("b", true), Run("c")}},
        ParseCase{"Colour", "<color=#FF0000>red</color> x", {Run("red", false, kRed), Run(" x")}},
        ParseCase{
            "ColourWithAlpha", "<color=#00ff0080>x", {Run("x", false, Color(0, 1, 0, 128.0f / 255.0f))}},
        ParseCase{"Size", "<size=60>big</size> small", {Run("big", false, {}, 60), Run(" small")}},
        ParseCase{"Nested",
                  "<b><size=40><color=#FF0000>A</color>B</size>C</b>",
                  {Run("A", true, kRed, 40), Run("B", true, {}, 40), Run("C", true)}},
        ParseCase{"InnerSizeWins",
                  "<size=10>a<size=20>b</size>c</size>",
                  {Run("a", false, {}, 10), Run("b", false, {}, 20), Run("c", false, {}, 10)}},
        ParseCase{"TagsWithoutTextMakeNoRun", "<b></b>x", {Run("x")}},
        ParseCase{"UnknownTagIsText", "<i>x</i>", {Run("<i>x</i>")}},
        ParseCase{"StrayCloseIsText", "</b>x", {Run("</b>x")}},
        ParseCase{"BadColourIsText", "<color=red>x</color>", {Run("<color=red>x</color>")}},
        ParseCase{"BadSizeIsText", "<size=0>x<size=-3>y<size=1a>", {Run("<size=0>x<size=-3>y<size=1a>")}},
        ParseCase{"LessThanIsText", "a < b <b>c", {Run("a < b "), Run("c", true)}},
        ParseCase{"UnterminatedTagIsText", "x<b", {Run("x<b")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextReveal, CountsAndCutsVisibleCharactersKeepingTags) {
    const std::string markup = "<b>ab</b><color=#FF0000>\xC3\xA9z</color>";  // é is two bytes
    EXPECT_EQ(host::RichTextVisibleLength(markup), 4u);
    // A prefix ends right after its last visible character. At 0 even the opening tag is left out,
    // at 4 the final closing tag is still missing, and only a count beyond the visible length
    // brings it in.
    EXPECT_EQ(host::RichTextPrefix(markup, 0), "");
    EXPECT_EQ(host::RichTextPrefix(markup, 1), "<b>a");
    EXPECT_EQ(host::RichTextPrefix(markup, 3), "<b>ab</b><color=#FF0000>\xC3\xA9");
    EXPECT_EQ(host::RichTextPrefix(markup, 4), "<b>ab</b><color=#FF0000>\xC3\xA9z");
    EXPECT_EQ(host::RichTextPrefix(markup, 99), "<b>ab</b><color=#FF0000>\xC3\xA9z</color>");
    EXPECT_EQ(host::RichTextVisibleLength("<i>"), 3u) << "an unknown tag is visible text";
}

}  // namespace
