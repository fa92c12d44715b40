// The text wrapper: numbers, the colour and fade tweens, and the character-by-character reveal.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/ui/base_text.h"
#include "host/ui/rich_text.h"
#include "host/ui/rich_text_markup.h"
#include "host/ui/text.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using Tessel::UI::BaseText;

class BaseTextTest : public UiTest {
  protected:
    template <typename Graphic = host::RichText>
    BaseText& Label(const std::string& text = "") {
        host::GameObject& o = Make("label");
        o.AddComponent<Graphic>().SetText(text);
        return Attach<BaseText>(o, [](BaseText&) {});
    }
    std::string Shown(BaseText& label) { return label.GetTextComponent()->GetText(); }
};

TEST_F(BaseTextTest, NumbersArePlainDecimalWithAMinusSignWhenNegative) {
    BaseText& label = Label();
    // One label takes all the numbers in turn, so each must replace the one before. INT_MIN is
    // here because its positive counterpart does not fit in an int: a conversion that negates
    // first would overflow.
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {7, "7"}, {-5, "-5"}, {1234567, "1234567"}, {-1000, "-1000"}, {INT_MIN, "-2147483648"}};
    for (const auto& [number, text] : cases) {
        label.SetText(number);
        EXPECT_EQ(Shown(label), text);
    }
}

TEST_F(BaseTextTest, WorksOnPlainAndRichTexts) {
    BaseText& plain = Label<host::Text>("a");
    BaseText& rich = Label<host::RichText>("b");
    EXPECT_NE(dynamic_cast<host::Text*>(plain.GetTextComponent()), nullptr);
    EXPECT_NE(dynamic_cast<host::RichText*>(rich.GetTextComponent()), nullptr);
    plain.SetText("plain");
    rich.SetText("<b>rich</b>");
    EXPECT_EQ(Shown(plain), "plain");
    EXPECT_EQ(Shown(rich), "<b>rich</b>");
}

TEST_F(BaseTextTest, ColourAndFadeTweensRunInSequencesOnUnscaledTime) {
    BaseText& label = Label("x");
    // With game time standing still, the tweens below can finish only if they run on unscaled
    // time.
    host::Time::SetTimeScale(0.0f);
    // The two steps run one after the other, 0.2 s or two frames each. The alpha of exactly 1
    // after the first two frames shows that the fade has not begun by then.
    label.Sequence({label.TweenColor({1.0f, 0.0f, 0.0f, 1.0f}, 0.2f), label.TweenFade(0.25f, 0.2f)});
    Frames(2);
    EXPECT_EQ(label.GetTextComponent()->GetColor(), host::Color(1.0f, 0.0f, 0.0f, 1.0f));
    Frames(2);
    EXPECT_NEAR(label.GetTextComponent()->Alpha(), 0.25f, 1e-5f);
    host::Time::SetTimeScale(1.0f);
}

// Joins the text of the parsed runs, which drops the tags. It is also given half-revealed markup
// such as "<b>O", whose tag is still open.
std::string VisibleText(const std::string& markup) {
    std::string visible;
    for (const host::TextRun& run : host::ParseRichText(markup)) visible += run.text;
    return visible;
}

TEST_F(BaseTextTest, TweenTextRevealsOneCodePointAtATimeKeepingTagsWholeAndEndsExactlyAsTheTarget) {
    const std::string target = "<b>Olá</b> <color=#FF8800>mundo <size=40>!</size></color>";
    const std::string visible = VisibleText(target);  // "Olá mundo !": 11 code points
    ASSERT_EQ(host::RichTextVisibleLength(target), 11u);
    BaseText& label = Label("old text");
    // Eleven characters in 1.05 s take about 0.095 s each, so about 1.05 are due after the first
    // frame, 10.48 after the tenth, and the eleventh frame passes the end. A length of 1.1 s would
    // put each character right on a frame boundary, where rounding decides.
    label.Sequence({label.TweenText(target, 1.05f)});  // a character in each frame of 0.1 s

    std::vector<std::string> seen;
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        const std::string shown = Shown(label);
        // Repeats are dropped: the twelfth frame shows the finished text again and adds nothing.
        if (seen.empty() || seen.back() != shown) seen.push_back(shown);
        // Never a cut tag, never a cut character, never a character out of place.
        EXPECT_EQ(target.compare(0, shown.size(), shown), 0) << shown;
        // The shown text is a prefix of the target, so positions agree in both. For "<b>O" the tag
        // closes at 2, below the size of 4; a cut "<b" would fail, as 2 is not below 2.
        for (std::size_t open = shown.find('<'); open != std::string::npos; open = shown.find('<', open + 1))
            EXPECT_LT(target.find('>', open), shown.size()) << "a cut tag in " << shown;
        const std::string shownVisible = VisibleText(shown);
        EXPECT_EQ(visible.compare(0, shownVisible.size(), shownVisible), 0) << shown;
        EXPECT_EQ(host::RichTextVisibleLength(shown), host::RichTextVisibleLength(shownVisible));
    }
    ASSERT_EQ(seen.size(), 11u);  // the first frame's update is past the first character already
    EXPECT_EQ(seen.front(), "<b>O");
    EXPECT_EQ(seen[2], "<b>Olá");  // "á" is two bytes, revealed at once
    // A tag waits for the character behind it: the closing b tag comes with the space, and the
    // color tag with the "m".
    EXPECT_EQ(seen[3], "<b>Olá</b> ");
    EXPECT_EQ(seen[4], "<b>Olá</b> <color=#FF8800>m");
    EXPECT_EQ(seen[10], target);  // the closing tags too
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(host::RichTextVisibleLength(seen[i]), host::RichTextVisibleLength(seen[i - 1]) + 1);
}

TEST_F(BaseTextTest, TweenTextStartsFromNothingAndOfZeroLengthShowsAllAtOnce) {
    BaseText& label = Label("old");
    // After one frame of a ten-second reveal, 0.03 of the three characters is due: none is shown,
    // and the old text is gone.
    label.Sequence({label.TweenText("abc", 10.0f)});
    Frames(1);
    EXPECT_EQ(Shown(label), "");
    // The long reveal has to end here, or it would go on writing to the same label as the next
    // one.
    label.KillSequences(false);
    label.Sequence({label.TweenText("<b>now</b>", 0.0f)});
    Frames(1);
    EXPECT_EQ(Shown(label), "<b>now</b>");
}

TEST_F(BaseTextTest, ARevealDiesWithItsText) {
    BaseText& label = Label("old");
    label.Sequence({label.TweenText("abcdef", 1.0f)});
    Frames(2);
    engine->DestroyImmediate(label.Object());
    Frames(10);  // the tween must not write into the destroyed component
    // Counts the tweens of all owners, so the reveal must be gone and not merely silent.
    EXPECT_EQ(host::Tweens::AliveTweens(), 0u);
}

}  // namespace
}  // namespace uitest
