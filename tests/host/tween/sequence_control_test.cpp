// Killing, completing, pausing and the safety of handles and callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "host/core/handle.h"
#include "tween_fixture.h"

namespace host::testing {
namespace {

// A sequence of three steps: "a" at 0, a 0-to-1 tween of `value` over 0.2 s, "b", a 0.1 s wait, "c".
class ThreeStepTest : public TweenTest {
  protected:
    // With frames of 0.1 s, "a" runs on frame 1 with the tween halfway, the tween ends and "b"
    // runs on frame 2, and "c" and the completion follow on frame 3. The tests below stop the
    // sequence at different points of this timetable.
    SequenceHandle Build() {
        return Tweens::Sequence()
            .AppendCallback(Mark("a"))
            .Append(Tweens::Value(0.0f, 1.0f, 0.2f, [this](float v) { value_ = v; }))
            .AppendCallback(Mark("b"))
            .AppendInterval(0.1f)
            .AppendCallback(Mark("c"))
            .OnComplete(Mark("complete"))
            .OnKill([this] { ++kills_; });
    }

    // The start value lies outside the tween's 0 to 1 range, so a tween that has not written yet
    // can be recognised.
    float value_ = -1.0f;
    int kills_ = 0;
};

TEST_F(ThreeStepTest, KillWithoutCompletingStopsWhereItStandsAndRunsNothingMore) {
    auto sequence = Build();
    Frames(1, 0.1f);
    // One frame covers 0.1 s of the 0.2 s tween, so the value stays at 0.5. OnKill still runs, but
    // OnComplete does not, because the sequence did not reach its end.
    sequence.Kill();
    Frames(5, 0.1f);
    EXPECT_EQ(events_, std::vector<std::string>{"a@1"});
    EXPECT_FLOAT_EQ(value_, 0.5f);
    EXPECT_EQ(kills_, 1);
    EXPECT_FALSE(sequence.Alive());
}

TEST_F(ThreeStepTest, KillWithCompletingRunsTheRemainingCallbacksInOrderAndSetsEndValues) {
    auto sequence = Build();
    Frames(1, 0.1f);
    // Passing true plays the rest inside this call, so the remaining events carry the current
    // frame number, 1. The 0.1 s wait is skipped over, and the tween writes its end value.
    sequence.Kill(true);
    EXPECT_EQ(events_, (std::vector<std::string>{"a@1", "b@1", "c@1", "complete@1"}));
    EXPECT_FLOAT_EQ(value_, 1.0f);
    EXPECT_EQ(kills_, 1);
    // The extra frames would expose a second kill notification from a sequence that was still
    // stored.
    Frames(3, 0.1f);
    EXPECT_EQ(kills_, 1);
}

TEST_F(ThreeStepTest, CompletingBeforeTheFirstUpdatePlaysEverythingAtOnce) {
    auto sequence = Build();
    // No frame has run yet, so even "a" is still due and the events carry frame number 0.
    sequence.Complete();
    EXPECT_EQ(events_, (std::vector<std::string>{"a@0", "b@0", "c@0", "complete@0"}));
    EXPECT_FLOAT_EQ(value_, 1.0f);
    EXPECT_FALSE(sequence.Alive());  // auto-kill applies to completion too
    EXPECT_EQ(kills_, 1);
}

TEST_F(ThreeStepTest, PlayingToTheEndCompletesThenKillsOnce) {
    auto sequence = Build();
    // The sequence lasts 0.3 s and ends on the third frame. The fourth shows that nothing runs
    // again afterwards.
    Frames(4, 0.1f);
    EXPECT_EQ(events_, (std::vector<std::string>{"a@1", "b@2", "c@3", "complete@3"}));
    EXPECT_EQ(kills_, 1);
    sequence.Kill(true);  // already gone: nothing happens
    EXPECT_EQ(kills_, 1);
}

TEST_F(ThreeStepTest, KillingItselfFromItsOwnCallbackStopsTheRestAndNotifiesOnce) {
    // The handle is declared first because the callback captures it by reference. It is assigned
    // before the first frame, so the callback finds the finished sequence in it.
    SequenceHandle sequence;
    sequence = Tweens::Sequence()
                   .AppendCallback([&] { sequence.Kill(); })
                   .AppendCallback(Mark("after"))
                   .OnKill([this] { ++kills_; });
    // The kill takes effect within the update that runs the callback: "after" is due at the same
    // moment and is still skipped.
    Frames(2, 0.1f);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(kills_, 1);
}

TEST_F(ThreeStepTest, ReentrantCompleteFromACallbackKillsOnceAndRunsEachCallbackOnce) {
    SequenceHandle sequence;
    sequence = Tweens::Sequence()
                   .AppendCallback(Mark("a"))
                   .AppendCallback([&] { sequence.Kill(true); })
                   .AppendInterval(0.5f)
                   .AppendCallback(Mark("c"))
                   .OnKill([this] { ++kills_; });
    // This call is still completing the sequence when the second callback asks for the same again.
    // The nested request ends the sequence there, so "c" does not run and OnKill runs once, not
    // once per call.
    sequence.Kill(true);
    EXPECT_EQ(events_, std::vector<std::string>{"a@0"});
    EXPECT_EQ(kills_, 1);
}

TEST_F(ThreeStepTest, AKillNotificationMayStartAnotherSequence) {
    auto first = Build();
    first.OnKill([this] { Tweens::Sequence().AppendCallback(Mark("next")); });
    Frames(1, 0.1f);
    // The kill happens between frames 1 and 2, so the sequence started by the notification gets
    // its first update on frame 2.
    first.Kill();
    Frames(1, 0.1f);
    EXPECT_EQ(events_, (std::vector<std::string>{"a@1", "next@2"}));
}

TEST_F(TweenTest, CompletingAnEndlessLoopEndsTheLoopUnderWay) {
    float x = 0.0f;
    auto pulse = Tweens::Sequence()
                     .Append(Tweens::Value(0.0f, 1.0f, 0.2f, [&](float v) { x = v; }))
                     .AppendCallback(Mark("loop end"))
                     .SetLoops(kEndlessLoops);
    Frames(3, 0.1f);  // 0.1 s into the second loop
    // Endless loops have no last one to jump to, so completing finishes the current loop and
    // stops. The first loop ended on frame 2, and this call adds one more "loop end" while the
    // frame number is 3.
    pulse.Kill(true);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_EQ(events_, (std::vector<std::string>{"loop end@2", "loop end@3"}));
}

TEST_F(TweenTest, PlayAllPlaysEverythingPausedIncludingWhatWasPausedOneByOne) {
    float a = 0.0f;
    float b = 0.0f;
    auto own = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; });
    auto sequence = Tweens::Sequence().Append(Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { b = v; }));
    Frames(1, 0.1f);
    own.Pause();  // paused by its owner before the application goes away
    Tweens::PauseAll();
    Tweens::PauseAll();  // focus lost and pause both arrive
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(a, 0.1f);
    EXPECT_FLOAT_EQ(b, 0.1f);
    EXPECT_FALSE(sequence.IsPlaying());
    // PlayAll does not remember who paused what, so it also resumes the tween that its owner
    // paused. Both values stood at 0.1 through the three paused frames and move on to 0.2 with the
    // next one.
    Tweens::PlayAll();
    Tweens::PlayAll();
    Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(a, 0.2f);
    EXPECT_FLOAT_EQ(b, 0.2f);
    EXPECT_TRUE(own.IsPlaying());
}

TEST_F(TweenTest, PauseAllPausesSequencesNotYetStarted) {
    Tweens::Sequence().AppendCallback(Mark("x"));
    Tweens::PauseAll();
    // The paused frames still count in the fixture's numbering, which is why the callback is later
    // recorded on frame 3.
    Frames(2, 0.1f);
    EXPECT_TRUE(events_.empty());
    Tweens::PlayAll();
    Frames(1, 0.1f);
    EXPECT_EQ(events_, std::vector<std::string>{"x@3"});
}

// Supplies a HandleId that can be tested after the object is gone, so a tween can notice the loss
// without holding a pointer to it.
struct Target : Trackable {};

TEST_F(TweenTest, ASequenceStepWhoseTargetDiedKillsTheSequenceWithoutWriting) {
    auto target = std::make_unique<Target>();
    int writes = 0;
    int kills = 0;
    auto sequence =
        Tweens::Sequence()
            .Append(Tweens::Value(0.0f, 1.0f, 0.2f, [&](float) { ++writes; }).SetTarget(target->HandleId()))
            .AppendCallback(Mark("after"))
            .OnKill([&] { ++kills; });
    Frames(1, 0.1f);
    // The first frame has written once. The next update finds the target gone and kills the whole
    // sequence, not just the step, before the setter or "after" can run. OnKill is still called.
    target.reset();
    Frames(3, 0.1f);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(sequence.Alive());
}

TEST_F(TweenTest, CallbacksMayKillAndCreateOtherSequencesDuringAnUpdate) {
    SequenceHandle later;
    SequenceHandle earlier = Tweens::Sequence().AppendInterval(0.15f).AppendCallback(Mark("earlier"));
    // This runs in the middle of an update, with one sequence older and one newer than its own.
    // Killing must leave the pass over the stored sequences intact, and the sequence created here
    // waits for the next frame.
    Tweens::Sequence().AppendCallback([&] {
        later.Kill();
        earlier.Kill();
        Tweens::Sequence().AppendCallback(Mark("created"));
    });
    // Assigned after the callback was built, which works because the callback holds a reference to
    // the handle and runs only during Frames.
    later = Tweens::Sequence().AppendCallback(Mark("later"));
    Frames(1, 0.1f);
    EXPECT_TRUE(events_.empty());  // "earlier" had not reached its callback yet, "later" was killed first
    Frames(1, 0.1f);
    EXPECT_EQ(events_, std::vector<std::string>{"created@2"});
    // The created sequence has also finished and been removed by auto-kill, so nothing is left
    // over.
    EXPECT_EQ(Tweens::AliveSequences(), 0u);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheNextOnesStillRun) {
    Tweens::Sequence()
        .AppendCallback(Mark("before"))
        .AppendCallback([] { throw std::runtime_error("callback broke"); })
        .AppendCallback(Mark("after"))
        .OnComplete(Mark("complete"));
    // With safeMode off, the exception is caught around the single callback. The later steps and
    // OnComplete run in the same frame as if it had returned normally.
    Frames(1, 0.1f);
    EXPECT_EQ(events_, (std::vector<std::string>{"before@1", "after@1", "complete@1"}));
    EXPECT_EQ(Log::Count(LogLevel::Error, "callback broke"), 1);
}

TEST_F(TweenTest, SafeModeKillsASequenceWhoseCallbackThrows) {
    // With safeMode on, a throwing callback costs the sequence its life: the steps behind it are
    // dropped and the sequence is removed.
    Tweens::Configure({.safeMode = true});
    Tweens::Sequence()
        .AppendCallback([] { throw std::runtime_error("callback broke"); })
        .AppendCallback(Mark("after"));
    Frames(1, 0.1f);
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(Tweens::AliveSequences(), 0u);
}

TEST_F(TweenTest, DeadHandlesDoNothingEvenAfterTheirSlotIsReused) {
    int oldKills = 0;
    auto old = Tweens::Sequence().OnKill([&] { ++oldKills; });
    old.Kill();
    // The frame after the kill lets the storage release the slot, so that the next sequence can
    // take it over.
    Frames(1, 0.1f);
    auto fresh = Tweens::Sequence().AppendInterval(1.0f).SetId("fresh");
    old.Kill(true);
    old.Pause();
    // Calls on a dead handle can still be chained, but none may reach the new occupant of the
    // slot. The checks below would otherwise find the id "stale", three loops or an extra callback
    // on fresh.
    old.SetId("stale").SetLoops(3).AppendCallback(Mark("stale"));
    EXPECT_FALSE(old.Alive());
    EXPECT_EQ(old.Id(), "");
    EXPECT_TRUE(fresh.Alive());
    EXPECT_EQ(fresh.Id(), "fresh");
    EXPECT_EQ(fresh.Loops(), 1);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(oldKills, 1);
    Frames(2, 0.1f);
    EXPECT_TRUE(events_.empty());
    // A default-constructed handle refers to nothing and is treated like a dead one.
    SequenceHandle null;
    null.Kill(true);
    EXPECT_FALSE(null);
}

TEST_F(TweenTest, VerboseLoggingReportsOperationsOnDeadHandles) {
    Tweens::Configure({.logBehaviour = TweenLogBehaviour::Verbose});
    TweenHandle().Pause();
    EXPECT_EQ(Log::Count(LogLevel::Info, "ignored Pause on a tween that is gone"), 1);
    // Configure replaces the whole settings object, so an empty one returns logging to errors
    // only. The second Pause then adds no entry, and the total stays at 1.
    Tweens::Configure({});
    TweenHandle().Pause();
    EXPECT_EQ(Log::Entries().size(), 1u);
}

// One forbidden use of the API and a part of the error text it must log. The misuse is a plain
// function pointer, so its lambda cannot capture and has to create the tweens it needs itself.
struct MisuseCase {
    const char* name;
    void (*misuse)();
    const char* message;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
    // raw bytes.
    friend void PrintTo(const MisuseCase& c, std::ostream* os) { *os << c.name; }
};

// The parameter comes from WithParamInterface because TweenTest is already a test fixture.
// TestWithParam would bring in a second Test base.
class MisuseTest : public TweenTest, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(MisuseTest, IsRefusedWithAnError) {
    GetParam().misuse();
    // The count must be exactly 1, so a misuse reported twice fails too. On failure the last
    // logged message is shown, which helps when only the wording differs.
    EXPECT_EQ(Log::Count(LogLevel::Error, GetParam().message), 1)
        << (Log::Entries().empty() ? "" : Log::Entries().back().message);
}

// Several cases also check that the refused call changed nothing. The case name becomes part of
// the test name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Control, MisuseTest,
    ::testing::Values(MisuseCase{"AppendToAStartedSequence",
                                 [] {
                                     auto s = Tweens::Sequence().AppendInterval(1.0f);
                                     Tweens::Update(0.1f, 0.1f);
                                     s.AppendInterval(1.0f);
                                     // The refused interval would have made this 2 seconds.
                                     EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
                                 },
                                 "already started"},
                      MisuseCase{"AppendAStartedTween",
                                 [] {
                                     auto t = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
                                     // The update starts the tween on its own. A sequence can take
                                     // over a tween only before that point.
                                     Tweens::Update(0.1f, 0.1f);
                                     auto s = Tweens::Sequence().Append(t);
                                     EXPECT_FALSE(t.IsNested());
                                     EXPECT_FLOAT_EQ(s.Duration(), 0.0f);
                                 },
                                 "already playing on its own"},
                      MisuseCase{"AppendTheSameTweenTwice",
                                 [] {
                                     auto t = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
                                     // The handle returned here is dropped at once, but handles do
                                     // not own sequences. The first sequence lives on and still
                                     // holds the tween when the second one asks for it.
                                     Tweens::Sequence().Append(t);
                                     Tweens::Sequence().Append(t);
                                 },
                                 "already inside a sequence"},
                      MisuseCase{"AppendASequenceToItself",
                                 [] {
                                     auto s = Tweens::Sequence();
                                     s.Append(s);
                                 },
                                 "cannot contain itself"},
                      MisuseCase{"NestEndlessLoops",
                                 [] {
                                     auto inner =
                                         Tweens::Sequence().AppendInterval(0.1f).SetLoops(kEndlessLoops);
                                     auto outer = Tweens::Sequence().Append(inner);
                                     // The inner sequence is still accepted, but counts as a
                                     // single loop of 0.1 s. An endless one would give the outer
                                     // sequence no finite duration.
                                     EXPECT_FLOAT_EQ(outer.Duration(), 0.1f);
                                 },
                                 "endless loops cannot be nested"},
                      MisuseCase{"PauseANestedTween",
                                 [] {
                                     auto t = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
                                     Tweens::Sequence().Append(t);
                                     // A nested tween takes its time from the sequence, so pausing
                                     // it alone is refused and it remains unpaused.
                                     t.Pause();
                                     EXPECT_FALSE(t.IsPaused());
                                 },
                                 "played by that sequence"},
                      MisuseCase{"KillANestedTween",
                                 [] {
                                     auto t = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
                                     Tweens::Sequence().Append(t);
                                     t.Kill();
                                     EXPECT_TRUE(t.Alive());
                                 },
                                 "played by that sequence"},
                      MisuseCase{"ChangeLoopsWhilePlaying",
                                 [] {
                                     auto t = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
                                     Tweens::Update(0.1f, 0.1f);
                                     t.SetLoops(3);
                                     EXPECT_EQ(t.Loops(), 1);
                                 },
                                 "cannot change once playing"},
                      MisuseCase{"UpdateFromACallback",
                                 [] {
                                     // The inner call would advance the tweens again while the
                                     // outer update is still going through them.
                                     Tweens::Sequence().AppendCallback([] { Tweens::Update(1.0f, 1.0f); });
                                     Tweens::Update(0.1f, 0.1f);
                                 },
                                 "called from inside a tween callback"},
                      MisuseCase{"NegativeDuration", [] { Tweens::Value(0.0f, 1.0f, -1.0f, [](float) {}); },
                                 "zero or more seconds"}),
    [](const ::testing::TestParamInfo<MisuseCase>& info) { return info.param.name; });

TEST_F(TweenTest, InitialSettingsAreTheGameDefaults) {
    const TweenSettings& settings = Tweens::Settings();
    EXPECT_FALSE(settings.safeMode);
    EXPECT_EQ(settings.logBehaviour, TweenLogBehaviour::ErrorsOnly);
    EXPECT_EQ(settings.defaultEase, Ease::Linear);
    EXPECT_FALSE(settings.defaultIgnoreTimeScale);
    EXPECT_TRUE(settings.defaultAutoKill);
    // Capacity grows on demand, so it is checked as a minimum and not as an exact number.
    EXPECT_GE(Tweens::TweenCapacity(), 500u);
    EXPECT_GE(Tweens::SequenceCapacity(), 100u);
}

TEST_F(TweenTest, DefaultsApplyToNewTweensAndSequencesStartLinear) {
    Tweens::Configure({.defaultEase = Ease::OutQuad, .defaultIgnoreTimeScale = true});
    auto tween = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
    auto sequence = Tweens::Sequence();
    EXPECT_EQ(tween.GetEase(), Ease::OutQuad);
    EXPECT_TRUE(tween.IgnoresTimeScale());
    // A sequence takes the time scale default but not the ease. An eased sequence would bend the
    // timing of its steps on top of the ease each step has already.
    EXPECT_EQ(sequence.GetEase(), Ease::Linear);
    EXPECT_TRUE(sequence.IgnoresTimeScale());
}

TEST_F(TweenTest, StorageGrowsPastItsCapacityAndWarnsOnlyWhenAsked) {
    // The capacity is read at run time, so the test crosses the limit whatever the current size
    // is.
    const std::size_t capacity = Tweens::TweenCapacity();
    const std::size_t count = capacity + 100;
    // Sized before the tweens are made, since the setters write into it by index. Each tween has
    // its own element, so one lost while the storage grows leaves a 0 behind.
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i)
        Tweens::Value(0.0f, 1.0f, 0.1f, [&values, i](float v) { values[i] = v; });
    EXPECT_EQ(Tweens::AliveTweens(), count);
    EXPECT_GT(Tweens::TweenCapacity(), capacity);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);  // errors-only logging
    // One frame is as long as each tween, so they all reach 1 and are removed by auto-kill.
    Frames(1, 0.1f);
    EXPECT_EQ(std::count(values.begin(), values.end(), 1.0f), static_cast<long>(count));
    EXPECT_EQ(Tweens::AliveTweens(), 0u);

    Tweens::Configure({.logBehaviour = TweenLogBehaviour::Default});
    const std::size_t grown = Tweens::TweenCapacity();
    // Nothing is alive at this point, so grown + 1 tweens exceed the capacity by exactly one and
    // give a single warning.
    for (std::size_t i = 0; i <= grown; ++i) Tweens::Value(0.0f, 1.0f, 0.1f, [](float) {});
    EXPECT_EQ(Log::Count(LogLevel::Warning, "more tweens than the capacity"), 1);
}

TEST_F(TweenTest, ResetDropsEverythingWithoutCallbacks) {
    int kills = 0;
    auto sequence = Tweens::Sequence().AppendCallback(Mark("x")).OnKill([&] { ++kills; });
    Tweens::Configure({.safeMode = true});
    // Reset differs from Kill in that OnKill is not called. It also puts the settings back, so
    // safeMode is off again below.
    Tweens::Reset();
    Frames(1, 0.1f);
    EXPECT_FALSE(sequence.Alive());
    EXPECT_EQ(kills, 0);
    EXPECT_TRUE(events_.empty());
    EXPECT_FALSE(Tweens::Settings().safeMode);
}

}  // namespace
}  // namespace host::testing
