// When sequence steps land: time scale, unscaled time, overshoot carried between steps, loops, nesting.
#include <gtest/gtest.h>

#include "tween_fixture.h"

namespace host::testing {
namespace {

// One row of the landing table. Frame length and time scale give the step a sequence advances by,
// and `expected` lists marks as "name@frame", with frames counted from 1.
struct LandingCase {
    const char* name;
    float frameSeconds;  // unscaled
    float timeScale;
    bool ignoreTimeScale;
    std::vector<std::string> expected;
    // GoogleTest finds this by argument-dependent lookup, so a failing row is reported by its name
    // rather than as raw bytes.
    friend void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceLandingTest : public TweenTest, public ::testing::WithParamInterface<LandingCase> {};

// wait 0.1, "wait", tween 0.2, "tween", wait 0.1, "end"; "complete" from the sequence itself.
TEST_P(SequenceLandingTest, CallbacksLandInTheFrameWhereTheirTimeIsFirstReached) {
    const LandingCase& c = GetParam();
    float value = 0.0f;
    // On the sequence's own timeline the three marks sit at 0.1, 0.3 and 0.4 s. At half time scale
    // a 0.05 s frame advances it by 0.025 s, which puts them in frames 4, 12 and 16.
    Tweens::Sequence()
        .AppendInterval(0.1f)
        .AppendCallback(Mark("wait"))
        .Append(Tweens::Value(0.0f, 1.0f, 0.2f, [&](float v) { value = v; }))
        .AppendCallback(Mark("tween"))
        .AppendInterval(0.1f)
        .AppendCallback(Mark("end"))
        .SetIgnoreTimeScale(c.ignoreTimeScale)
        .OnComplete(Mark("complete"));
    // Forty frames outlast the slowest row, which completes in frame 24, so a mark fired again
    // after completion would show up in the comparison.
    Frames(40, c.frameSeconds, c.timeScale);
    EXPECT_EQ(events_, c.expected);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Timing, SequenceLandingTest,
    ::testing::Values(
        LandingCase{"FullSpeed", 0.05f, 1.0f, false, {"wait@2", "tween@6", "end@8", "complete@8"}},
        LandingCase{"HalfTimeScale", 0.05f, 0.5f, false, {"wait@4", "tween@12", "end@16", "complete@16"}},
        LandingCase{"HalfTimeScaleUnscaled", 0.05f, 0.5f, true, {"wait@2", "tween@6", "end@8", "complete@8"}},
        LandingCase{"StoppedTimeUnscaled", 0.05f, 0.0f, true, {"wait@2", "tween@6", "end@8", "complete@8"}},
        // 0.04 s frames overshoot each step; the excess counts towards the next one (0.12 -> 0.32 -> 0.4).
        LandingCase{"Overshoot", 0.04f, 1.0f, false, {"wait@3", "tween@8", "end@10", "complete@10"}},
        // Sixty frames a second: float steps that only add up to the nominal times.
        LandingCase{"SixtyHertz", 1.0f / 60.0f, 1.0f, false, {"wait@6", "tween@18", "end@24", "complete@24"}},
        LandingCase{"OneLongFrame", 1.0f, 1.0f, false, {"wait@1", "tween@1", "end@1", "complete@1"}}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return info.param.name; });

TEST_F(TweenTest, OvershootCarriesIntoTheTweenThatFollowsAWait) {
    // Lies outside the tween's range of 0 to 1, so an unchanged value proves that the setter has
    // not run during the wait.
    float value = -1.0f;
    Tweens::Sequence().AppendInterval(0.1f).Append(
        Tweens::Value(0.0f, 1.0f, 0.2f, [&](float v) { value = v; }));
    Frames(2, 0.04f);
    EXPECT_FLOAT_EQ(value, -1.0f);  // not reached yet
    Frames(1, 0.04f);
    // Three frames make 0.12 s, which is 0.02 s past the wait, and 0.02 of 0.2 s is a tenth of the
    // way. The tolerance allows for the rounding in that remainder.
    EXPECT_NEAR(value, 0.1f, 1e-5f);  // 0.02 s into the tween
}

TEST_F(TweenTest, ASequenceStartsOnTheNextUpdateNotAtCreation) {
    float x = 2.0f;
    int reads = 0;
    // The returned handle is dropped and the sequence still plays, so its life does not depend on
    // the caller holding it.
    Tweens::Sequence()
        .AppendCallback(Mark("first"))
        .Append(Tweens::Float(
            [&] {
                ++reads;
                return x;
            },
            [&](float v) { x = v; }, 4.0f, 1.0f));
    // The callback sits at time 0 and still has to wait for an update; appending it must not run
    // it.
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(reads, 0);
    Frames(1, 0.5f);
    EXPECT_EQ(events_, std::vector<std::string>{"first@1"});
    // Half of the one-second tween from 2, the value read at the first update, to 4.
    EXPECT_FLOAT_EQ(x, 3.0f);
}

TEST_F(TweenTest, ATweenLaterInASequenceReadsItsStartWhenTheSequenceReachesIt) {
    float x = 0.0f;
    Tweens::Sequence()
        .Append(Tweens::Float([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.1f))
        .AppendCallback([&] { x = 10.0f; })
        .Append(Tweens::Float([&] { return x; }, [&](float v) { x = v; }, 20.0f, 0.1f));
    Frames(1, 0.1f);  // first tween ends, callback moves x, second starts at its time 0
    EXPECT_FLOAT_EQ(x, 10.0f);
    Frames(1, 0.05f);
    // Half-way from 10 to 20. A start captured at creation would have been 0 and given 10 here.
    EXPECT_FLOAT_EQ(x, 15.0f);
}

TEST_F(TweenTest, RestartLoopsReplayEveryStepFromItsCapturedStart) {
    float a = 0.0f;
    float b = 0.0f;
    int ends = 0;
    auto sequence = Tweens::Sequence()
                        .Append(Tweens::Float([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.1f))
                        .Append(Tweens::Float([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.1f))
                        .AppendCallback([&] { ++ends; })
                        .SetLoops(3, LoopType::Restart)
                        .OnComplete(Mark("complete"));
    // One loop lasts 0.2 s, the two tweens of 0.1 s back to back.
    Frames(4, 0.05f);  // end of the first loop
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(ends, 1);
    Frames(1, 0.05f);  // into the second loop: both steps back at their start, the first under way
    EXPECT_FLOAT_EQ(a, 0.5f);
    // The second step's turn has not come yet in this loop, so 0 means that the restart wrote its
    // start value back. Without that rewind it would still show 1.
    EXPECT_FLOAT_EQ(b, 0.0f);
    // The third loop ends in frame 12, at 0.6 s. The thirteenth frame checks that nothing runs
    // after completion.
    Frames(8, 0.05f);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(events_, std::vector<std::string>{"complete@12"});
    EXPECT_FALSE(sequence.Alive());
}

TEST_F(TweenTest, YoyoLoopsPlayEverySecondLoopBackwards) {
    std::vector<float> values;
    int middle = 0;
    Tweens::Sequence()
        .Append(Tweens::Value(0.0f, 1.0f, 0.2f, [&](float v) { values.push_back(v); }))
        .AppendCallback([&] { ++middle; })
        .Append(Tweens::Value(0.0f, 0.0f, 0.2f, [](float) {}))
        .SetLoops(2, LoopType::Yoyo);
    // Eight frames cover both loops of 0.4 s. The second step has a setter that does nothing and
    // just takes up time, so the first step's setter must stay quiet for the four frames in the
    // middle.
    Frames(8, 0.1f);
    // Forward 0.5, 1 (held while the second step plays), then back: the first step rewinds from 1 to 0.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(middle, 2);  // crossed once each way
}

TEST_F(TweenTest, EndlessYoyoPulsesUntilKilled) {
    float saturation = 0.0f;
    auto pulse =
        Tweens::Sequence()
            .Append(Tweens::Value(0.0f, 1.0f, 0.2f, [&](float v) { saturation = v; }).SetEase(Ease::InSine))
            .SetLoops(kEndlessLoops, LoopType::Yoyo)
            .SetId("c");
    Frames(2, 0.1f);
    EXPECT_FLOAT_EQ(saturation, 1.0f);
    Frames(2, 0.1f);
    EXPECT_FLOAT_EQ(saturation, 0.0f);
    // There and back takes four frames, so 100 frames are 25 full pulses and the last one lands
    // half-way up. The exact comparison also shows that time does not drift over many loops.
    Frames(101, 0.1f);
    EXPECT_TRUE(pulse.Alive());
    EXPECT_FLOAT_EQ(saturation, EvaluateEase(Ease::InSine, 0.5f));
    pulse.Kill();
    Frames(1, 0.1f);
    EXPECT_FALSE(pulse.Alive());
    // Killing leaves the value where it stood, neither rewound to 0 nor moved on to 1.
    EXPECT_FLOAT_EQ(saturation, EvaluateEase(Ease::InSine, 0.5f));
}

TEST_F(TweenTest, EndlessRestartLoopsRunTheirCallbacksEveryLoop) {
    auto blink = Tweens::Sequence()
                     .AppendCallback(Mark("on"))
                     .AppendInterval(0.1f)
                     .AppendCallback(Mark("off"))
                     .AppendInterval(0.1f)
                     .SetLoops(kEndlessLoops);
    Frames(5, 0.1f);
    // Frames 2 and 4 end exactly on a loop boundary. The next loop's "on" is at its time 0 and
    // waits for the following frame instead of firing on the boundary.
    EXPECT_EQ(events_, (std::vector<std::string>{"on@1", "off@1", "on@3", "off@3", "on@5", "off@5"}));
    EXPECT_TRUE(blink.Alive());
}

TEST_F(TweenTest, NestedSequencesPlayAllTheirLoopsInTheirSlot) {
    auto inner = Tweens::Sequence().AppendInterval(0.1f).AppendCallback(Mark("inner")).SetLoops(2);
    auto outer = Tweens::Sequence().AppendCallback(Mark("start")).Append(inner).AppendCallback(Mark("after"));
    // Two inner loops of 0.1 s count in full towards the outer length; the callbacks add nothing.
    EXPECT_FLOAT_EQ(outer.Duration(), 0.2f);
    EXPECT_TRUE(inner.IsNested());
    Frames(5, 0.05f);
    // The second "inner" and "after" both fall at 0.2 s, so they share frame 4 and must keep the
    // order in which they were appended.
    EXPECT_EQ(events_, (std::vector<std::string>{"start@1", "inner@2", "inner@4", "after@4"}));
    EXPECT_FALSE(inner.Alive());
    EXPECT_FALSE(outer.Alive());
}

TEST_F(TweenTest, ASequenceEaseShapesItsWholeTimeline) {
    float x = 0.0f;
    Tweens::Sequence().Append(Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { x = v; })).SetEase(Ease::InQuad);
    Frames(1, 0.5f);
    // The ease bends the sequence's time, 0.5 squared being 0.25, and the linear tween inside
    // follows it.
    EXPECT_FLOAT_EQ(x, 0.25f);
}

}  // namespace
}  // namespace host::testing
