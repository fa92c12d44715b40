// Screens: the show/hide state table with its interruptions, the frame in which a phase ends, and
// unscaled time.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace uitest {
namespace {

using Strings = std::vector<std::string>;

// Checks a screen's life as a state machine: four states, the calls that move between them, and
// the hooks that run on the way. The state is not stored anywhere but worked out by Now() from the
// active flag and the two phase routines. Reach() brings the hidden screen of the fixture into a
// starting state, Apply() performs one operation, and the shared log tells which hooks ran and in
// what order. The table of transitions covers each pairing of state and operation; the single
// tests after it deal with timing, outside deactivation and running animations.
enum class State { Hidden, Showing, Shown, Hiding };
enum class Op { Show, InstantShow, Hide, InstantHide, Wait };

const char* Name(State s) {
    // Indexed by the enum's value, so the order must stay that of State.
    static const char* names[] = {"hidden", "showing", "shown", "hiding"};
    return names[static_cast<int>(s)];
}

// At the default step of 0.1 s these are five and three frames. The waits of ten frames in the
// tests outlast either one, and would need to grow with them.
constexpr float kShowTime = 0.5f;
constexpr float kHideTime = 0.3f;

class CanvasElementTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        screen = &Screen("S", kShowTime, kHideTime);
        // Each test starts from Hidden. This writes nothing to the log, which matters to the tests
        // that compare the log without clearing it first.
        screen->Deactivate();
    }

    // An active screen with neither routine running counts as Shown. The two expectations guard
    // the rules behind this: the phases exclude each other, and an inactive screen has no phase
    // running. Breaking either one fails the calling test even where the returned state looks
    // right.
    State Now() const {
        const bool showing = engine->Routines().IsRunning(screen->showRoutine);
        const bool hiding = engine->Routines().IsRunning(screen->hideRoutine);
        EXPECT_FALSE(showing && hiding) << "both routines run";
        if (!screen->Object().ActiveSelf()) {
            EXPECT_FALSE(showing || hiding) << "a hidden screen runs a routine";
            return State::Hidden;
        }
        return showing ? State::Showing : hiding ? State::Hiding : State::Shown;
    }

    // Expects the screen to be hidden, so Hidden itself needs no step. No frame passes in here: a
    // phase that was started still has its whole length to go. Hiding goes through InstantShow
    // because Hide does nothing on a hidden screen.
    void Reach(State state) {
        if (state == State::Showing) screen->Show();
        if (state == State::Shown) screen->InstantShow();
        if (state == State::Hiding) {
            screen->InstantShow();
            screen->Hide();
        }
        // The std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        ASSERT_EQ(Name(Now()), std::string(Name(state)));
        // Drops the hooks run on the way here, so that a test sees those of its own operation.
        log.clear();
    }

    void Apply(Op op) {
        switch (op) {
            case Op::Show:
                screen->Show();
                break;
            case Op::InstantShow:
                screen->InstantShow();
                break;
            case Op::Hide:
                screen->Hide();
                break;
            case Op::InstantHide:
                screen->InstantHide();
                break;
            case Op::Wait:
                Frames(10);  // past both phase lengths
                break;
        }
    }

    LoggingScreen* screen = nullptr;
};

// One row is checked at two moments: `to` and `hooks` right after the operation, `settled` and
// `laterHooks` ten frames later. In ShowingHide, the call gives Hiding with OnStartHiding, and the
// wait then gives Hidden with OnFinishHiding.
struct TransitionCase {
    const char* name;
    State from;
    Op op;
    State to;
    Strings hooks;       // run by the operation
    State settled;       // once both phase lengths have gone by
    Strings laterHooks;  // run while they go by
};

class Transitions : public CanvasElementTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(Transitions, GoToTheStateAndRunTheHooks) {
    const TransitionCase& c = GetParam();
    Reach(c.from);
    Apply(c.op);
    EXPECT_EQ(Name(Now()), std::string(Name(c.to)));
    EXPECT_EQ(log, c.hooks);
    // Cleared between the two checks, so that laterHooks lists just what the passing time brings.
    log.clear();
    Frames(10);
    EXPECT_EQ(Name(Now()), std::string(Name(c.settled)));
    EXPECT_EQ(log, c.laterHooks);
}

const Strings kStartShowing = {"S.OnStartShowing"};
const Strings kFinishShowing = {"S.OnFinishShowing"};
const Strings kStartHiding = {"S.OnStartHiding"};
const Strings kFinishHiding = {"S.OnFinishHiding"};
// The instant operations run both hooks within the call, start before finish, which leaves nothing
// for later frames. The "S." in front is the name given to the screen in SetUp.
const Strings kInstantShow = {"S.OnStartShowing", "S.OnFinishShowing"};
const Strings kInstantHide = {"S.OnStartHiding", "S.OnFinishHiding"};

// Four states by five operations make twenty rows; a new state or operation needs its own set.
// Hide and InstantHide on a hidden screen run no hook, while Show and InstantShow run theirs from
// any state, even when the screen is shown already. The row's name becomes part of the test's
// name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    AllStates, Transitions,
    ::testing::Values(
        TransitionCase{"HiddenShow", State::Hidden, Op::Show, State::Showing, kStartShowing, State::Shown,
                       kFinishShowing},
        TransitionCase{"HiddenInstantShow",
                       State::Hidden,
                       Op::InstantShow,
                       State::Shown,
                       kInstantShow,
                       State::Shown,
                       {}},
        TransitionCase{"HiddenHide", State::Hidden, Op::Hide, State::Hidden, {}, State::Hidden, {}},
        TransitionCase{
            "HiddenInstantHide", State::Hidden, Op::InstantHide, State::Hidden, {}, State::Hidden, {}},
        TransitionCase{"HiddenWait", State::Hidden, Op::Wait, State::Hidden, {}, State::Hidden, {}},
        // Showing again starts the phase from its beginning.
        TransitionCase{"ShowingShow", State::Showing, Op::Show, State::Showing, kStartShowing, State::Shown,
                       kFinishShowing},
        TransitionCase{"ShowingInstantShow",
                       State::Showing,
                       Op::InstantShow,
                       State::Shown,
                       kInstantShow,
                       State::Shown,
                       {}},
        // The showing routine stops: OnFinishShowing never runs.
        TransitionCase{"ShowingHide", State::Showing, Op::Hide, State::Hiding, kStartHiding, State::Hidden,
                       kFinishHiding},
        TransitionCase{"ShowingInstantHide",
                       State::Showing,
                       Op::InstantHide,
                       State::Hidden,
                       kInstantHide,
                       State::Hidden,
                       {}},
        TransitionCase{
            "ShowingWait", State::Showing, Op::Wait, State::Shown, kFinishShowing, State::Shown, {}},
        TransitionCase{"ShownShow", State::Shown, Op::Show, State::Showing, kStartShowing, State::Shown,
                       kFinishShowing},
        TransitionCase{
            "ShownInstantShow", State::Shown, Op::InstantShow, State::Shown, kInstantShow, State::Shown, {}},
        TransitionCase{"ShownHide", State::Shown, Op::Hide, State::Hiding, kStartHiding, State::Hidden,
                       kFinishHiding},
        TransitionCase{"ShownInstantHide",
                       State::Shown,
                       Op::InstantHide,
                       State::Hidden,
                       kInstantHide,
                       State::Hidden,
                       {}},
        TransitionCase{"ShownWait", State::Shown, Op::Wait, State::Shown, {}, State::Shown, {}},
        // The hiding routine stops: OnFinishHiding never runs and the screen stays active.
        TransitionCase{"HidingShow", State::Hiding, Op::Show, State::Showing, kStartShowing, State::Shown,
                       kFinishShowing},
        TransitionCase{"HidingInstantShow",
                       State::Hiding,
                       Op::InstantShow,
                       State::Shown,
                       kInstantShow,
                       State::Shown,
                       {}},
        // Hiding again starts the phase from its beginning.
        TransitionCase{"HidingHide", State::Hiding, Op::Hide, State::Hiding, kStartHiding, State::Hidden,
                       kFinishHiding},
        TransitionCase{"HidingInstantHide",
                       State::Hiding,
                       Op::InstantHide,
                       State::Hidden,
                       kInstantHide,
                       State::Hidden,
                       {}},
        TransitionCase{
            "HidingWait", State::Hiding, Op::Wait, State::Hidden, kFinishHiding, State::Hidden, {}}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

TEST_F(CanvasElementTest, ShowThenHideInOneFrameNeverFinishesShowing) {
    screen->Show();
    screen->Hide();
    Frames(2);  // 0.2 s: the hide of 0.3 s still runs
    EXPECT_EQ(Now(), State::Hiding);
    Frames(10);
    // The log was never cleared, so it holds the whole history: the interrupted show left its
    // start hook and no finish hook, even after the time for both phases had passed.
    EXPECT_EQ(log, (Strings{"S.OnStartShowing", "S.OnStartHiding", "S.OnFinishHiding"}));
    EXPECT_FALSE(screen->Object().ActiveSelf());
}

TEST_F(CanvasElementTest, DeactivationFromOutsideDropsThePhaseAndHideThenDoesNothing) {
    screen->Show();
    screen->Deactivate();  // as the failure screen does on continue
    Frames(10);
    // The screen is inactive by now, so neither call may run a hook; the log still holds the one
    // entry from before.
    screen->Hide();
    screen->InstantHide();
    EXPECT_EQ(log, Strings{"S.OnStartShowing"});
    // The dropped phase leaves nothing behind that blocks a new one: this show runs in full, and
    // the log goes on from the first attempt.
    screen->Show();
    Frames(10);
    EXPECT_EQ(log, (Strings{"S.OnStartShowing", "S.OnStartShowing", "S.OnFinishShowing"}));
}

TEST_F(CanvasElementTest, EndingTheHidingPhaseKillsTheSequencesOfTheScreenAndItsChildren) {
    auto& child = Attach<LoggingScreen>(Make("child", &screen->Object()), [](LoggingScreen&) {});
    screen->InstantShow();
    // Both sequences last 5 s, but 0.5 s pass below. If they are no longer running then, the end
    // of the 0.3 s hiding phase stopped them, not their own completion.
    screen->Sequence({screen->MoveX(500.0f, 5.0f)});
    child.Sequence({child.Scale(2.0f, 5.0f)});
    screen->Hide();
    Frames(5);
    EXPECT_FALSE(screen->IsAnySequenceRunning());
    EXPECT_FALSE(child.IsAnySequenceRunning());
}

// Shows the screen from its per-frame step in a chosen frame, as event subscribers do.
class ShowStarter : public host::Component {
  public:
    LoggingScreen* screen = nullptr;
    std::uint64_t frame = 0;

  protected:
    void Update() override {
        // Equality makes this fire in a single frame, from inside the frame's update and not
        // between frames as the other tests do.
        if (host::Time::FrameCount() == frame) screen->Show();
    }
};

TEST_F(CanvasElementTest, APhaseEndsInTheFirstFrameAfterItsLengthIsExceeded) {
    // A power of two, so its multiples are exact in binary floating point. With 0.1 s, rounding
    // could decide the cases in which the length is a whole number of frames.
    constexpr float kExactFrame = 1.0f / 16.0f;  // adds up without rounding
    struct Case {
        float framesLong;
        // Counted from the frame that calls Show, call it F. In frame F+n, n frames have gone by,
        // and the phase ends once that is more than the length: for 1.5 frames, 1 is too little
        // and 2 ends it in F+2; for exactly 1 frame, F+1 is merely equal, so F+2 ends it too.
        std::uint64_t endsFramesLater;
    };
    // The calling frame counts; exactly the length waits one more frame; a length of 0 ends next frame.
    for (const Case c : {Case{0, 1}, Case{0.5f, 1}, Case{1, 2}, Case{1.5f, 2}, Case{2, 3}}) {
        SCOPED_TRACE("showTime of " + std::to_string(c.framesLong) + " frames");
        // From the second case on the screen is still shown from the case before; in the first it
        // is hidden and this does nothing.
        screen->InstantHide();
        // Without the reset, a stale frame number from the case before would be left standing if
        // the phase never ended.
        screen->finishedShowingIn = 0;
        screen->showTime = c.framesLong * kExactFrame;
        auto& starter = engine->CreateObject("starter").AddComponent<ShowStarter>();
        starter.screen = screen;
        // Show runs in the second of the eight frames below, and the longest case ends three
        // frames later, in the fifth.
        starter.frame = host::Time::FrameCount() + 2;
        Frames(8, kExactFrame);
        EXPECT_EQ(screen->finishedShowingIn, starter.frame + c.endsFramesLater);
        engine->DestroyImmediate(starter.Object());
    }
}

TEST_F(CanvasElementTest, SlowMotionDoesNotSlowTheScreenNorItsAnimations) {
    host::Time::SetTimeScale(0.5f);
    // Chosen to tell the clocks apart: after twelve frames 1.2 s of real time are past this
    // length, while the 0.6 s of game time are not.
    screen->showTime = 1.0f;
    screen->Show();
    screen->Sequence({screen->Scale(2.0f, 1.0f)});
    Frames(9);  // 0.9 s of real time
    EXPECT_EQ(log, kStartShowing);
    Frames(3);  // 1.2 s of real time, 0.6 s of game time
    EXPECT_EQ(log, (Strings{"S.OnStartShowing", "S.OnFinishShowing"}));
    EXPECT_FLOAT_EQ(screen->GetScaleX(), 2.0f);
    // The scale is static state of the time class and not part of this screen, so it is put back.
    host::Time::SetTimeScale(1.0f);
}

}  // namespace
}  // namespace uitest
