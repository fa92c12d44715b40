// The frame loop against a scripted window: a minimised window suspends the game and the
// first frame back is one frame long, focus loss alone keeps it running with its tweens paused,
// closing lets the game hear it leave, and fixed frames play exactly like a headless run.
#include "host/app/frame_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <utility>

#include "framework/events/events.h"
#include "game/app/game_run.h"
#include "game/app/game_session.h"
#include "game/ball/player.h"
#include "game/flow/game_manager.h"
#include "game/session_fixture.h"
#include "host/app/input_script.h"
#include "host/app/script_player.h"
#include "host/tween/tween_stage.h"
#include "host/tween/tweens.h"

namespace apptest {
namespace {

using host::AppEvent;
using Kind = host::AppEvent::Kind;

// A window whose user minimises, restores, switches away and closes at given frames.
class ScriptedWindow final : public host::FrameWindow {
  public:
    // Runs before the poll that precedes frame `frame` (counted from 0).
    std::map<int, std::function<void(ScriptedWindow&)>> atFrame;
    // WaitEvents lowers this before comparing it, so 5 restores the window during the fifth wait,
    // while 0 and 1 both restore it during the first.
    int waitsUntilRestored = 0;  // WaitEvents calls a minimised window stays minimised for
    // Compared before it is lowered, unlike the count above: with 1, the first wait leaves 0
    // behind and the second exposes the window. A negative value switches it off, and since firing
    // leaves -1 it fires once. The count for closing works the same way.
    int waitsUntilShown = -1;    // WaitEvents calls after which it is on screen again, still minimised
    int waitsUntilClosed = -1;   // WaitEvents calls after which the user closes it (from the task bar)
    std::chrono::milliseconds waitLength{50};
    bool captureSucceeds = true;

    std::function<bool()> resting;  // whether the game's writers rest, asked while minimised
    std::vector<bool> restingWhileAway;
    std::vector<float> ballZ;          // after each presented frame
    std::vector<std::string> actions;  // "capture 3", "present 3", ...

    // The flag changes at once, but the events stay in pending_ until the next poll or wait hands
    // them out. Focus goes before the pause here and comes back after it in Restore; the tests
    // compare the whole sequence, so this order matters.
    void Minimise() {
        suspended_ = true;
        Report({Kind::Focus, false});
        Report({Kind::Pause, true});
    }
    void Restore() {
        suspended_ = false;
        Report({Kind::Pause, false});
        Report({Kind::Focus, true});
    }
    void Report(AppEvent e) { pending_.push_back(e); }
    void Close() { quit_ = true; }
    void Expose() { exposed_ = true; }
    int waits = 0;  // WaitEvents calls

    std::span<const AppEvent> PollEvents(host::FrameContext&) override {
        // presented_ is the number of pictures shown so far, so the hook for 20 runs when 20 are
        // out and the next is due. The loop can poll again without presenting, as it does when
        // stepped while minimised; ran_ keeps such a repeat from running the hook again and
        // minimising the window a second time.
        if (auto it = atFrame.find(presented_); it != atFrame.end() && !ran_[presented_]) {
            ran_[presented_] = true;
            it->second(*this);
        }
        return Deliver();
    }
    std::span<const AppEvent> WaitEvents(int timeoutMs, host::FrameContext&) override {
        // The loop has to offer at least as long a wait as the script is going to sleep, otherwise
        // this window would overstay the timeout it was given.
        EXPECT_LE(waitLength.count(), timeoutMs);
        ++waits;
        // Asked before the sleep and before the restore below, so the wait that ends the absence
        // still records the state while away. Five waits therefore give five entries.
        if (resting) restingWhileAway.push_back(resting());
        std::this_thread::sleep_for(waitLength);
        if (suspended_ && waitsUntilShown >= 0 && waitsUntilShown-- == 0) exposed_ = true;
        if (waitsUntilClosed >= 0 && waitsUntilClosed-- == 0) Close();
        // Restoring comes last, so a window can still be exposed or closed during the same wait
        // that brings it back. The events queued by Restore go out with this very call.
        if (suspended_ && --waitsUntilRestored <= 0) Restore();
        return Deliver();
    }
    bool QuitRequested() const override { return quit_; }
    bool Suspended() const override { return suspended_; }
    bool Capture(const std::filesystem::path& file, std::string& error) override {
        // A capture happens before its frame is presented, so the frame's number is one above the
        // count so far: frame 120 logs "capture 120" and then "present 120".
        actions.push_back("capture " + std::to_string(presented_ + 1) + " " + file.filename().string());
        if (!captureSucceeds) error = "disk full";
        return captureSucceeds;
    }
    // Reading the flag clears it, so one exposure asks for one redraw.
    bool TakeExposed() override { return std::exchange(exposed_, false); }
    void Hide() override { actions.push_back("hide"); }
    void Present() override {
        // A picture drawn again while minimised is counted here as well, so presented_, the keys
        // of atFrame and the indices of ballZ then run ahead of the loop's own frame count.
        ++presented_;
        actions.push_back("present " + std::to_string(presented_));
        const Quarro::Player* ball = Quarro::Player::GetInstance();
        ballZ.push_back(ball ? const_cast<Quarro::Player*>(ball)->GetPositionZ() : 0.0f);
    }

  private:
    std::span<const AppEvent> Deliver() {
        // The returned span points into delivered_, which keeps the events alive until the next
        // call replaces them. A moved-from vector has no promised contents, hence the explicit
        // clear.
        delivered_ = std::move(pending_);
        pending_.clear();
        return delivered_;
    }
    int presented_ = 0;
    bool suspended_ = false;
    bool exposed_ = false;
    std::atomic<bool> quit_ = false;
    std::map<int, bool> ran_;
    std::vector<AppEvent> pending_, delivered_;
};

// Hears what the engine tells every component about focus and pause.
class AppStateProbe : public host::Component {
  public:
    std::vector<AppEvent> heard;

  protected:
    void OnApplicationFocus(bool focused) override { heard.push_back({Kind::Focus, focused}); }
    void OnApplicationPause(bool paused) override { heard.push_back({Kind::Pause, paused}); }
};

// Runs a real game session under the loop with the scripted window in place of a real one. A test
// starts the session, fills in the window's script, calls RunLoop or steps a loop itself, and then
// compares the window's log, the probe's events and the counts.
class FrameLoopTest : public quarro_test::SessionTest {
  protected:
    // A session whose ball is already rolling.
    void StartRolling() {
        Start();
        Frames(2);
        Tap();
        // The probe joins after the session has started and the tap has been made, so what it
        // hears comes from the window's script and the loop.
        probe = &session_->Engine().CreateObject("Probe").AddComponent<AppStateProbe>();
        window.resting = [this] { return session_->Resting(); };
    }
    int RunLoop(host::FrameLoopOptions options = {}, Quarro::GameRunOptions game = {}) {
        Quarro::GameRun run(*session_, game);
        host::FrameLoop loop(window, run, std::move(options));
        const int code = loop.Run();
        // The loop lives only inside this call, so its counts are copied out for the test to
        // check. The session has to be started beforehand, because it is dereferenced here.
        framesRun = loop.FramesRun();
        suspensions = loop.Suspensions();
        return code;
    }

    ScriptedWindow window;
    AppStateProbe* probe = nullptr;
    int framesRun = 0;
    int suspensions = 0;
};

TEST_F(FrameLoopTest, MinimisingSuspendsTheGameAndTheFirstFrameBackIsOneFrameLong) {
    StartRolling();
    window.atFrame[20] = [](ScriptedWindow& w) { w.Minimise(); };
    // Five waits of 50 ms each keep the window away for 250 ms, which is long enough to tell apart
    // from a single frame in the distance check below.
    window.waitsUntilRestored = 5;  // a quarter of a second away
    window.atFrame[30] = [](ScriptedWindow& w) { w.Close(); };
    EXPECT_EQ(RunLoop(), 0);
    EXPECT_EQ(framesRun, 30);
    EXPECT_EQ(suspensions, 1);
    const std::vector<AppEvent> expected = {{Kind::Focus, false}, {Kind::Pause, true},  {Kind::Pause, false},
                                            {Kind::Focus, true},  {Kind::Focus, false}, {Kind::Pause, true}};
    EXPECT_EQ(probe->heard, expected) << "away and back, then closed";
    EXPECT_EQ(window.restingWhileAway, (std::vector<bool>(5, true))) << "the writers rest while minimised";
    EXPECT_FALSE(session_->Resting()) << "and look for work again once back";

    ASSERT_EQ(window.ballZ.size(), 30u);
    const float speed = Quarro::Player::GetInstance()->speed;
    // Index 19 is the 20th picture, the last before the minimise, and index 20 is the first after
    // the return. The limit below allows 50 ms of rolling; had the 250 ms away been counted, the
    // step would be about five times that limit.
    const float stepBack = window.ballZ[20] - window.ballZ[19];
    EXPECT_GT(stepBack, 0.0f) << "rolling on after the return";
    // A frame's worth of rolling (with room for a slow test machine), not the quarter second away.
    EXPECT_LT(stepBack, speed * 0.05f);
}

// Some window managers show a restored window well before they report it no longer minimised.
TEST_F(FrameLoopTest, AWindowShownAgainGetsItsPictureAtOnceWhileTheGameStillWaits) {
    StartRolling();
    window.atFrame[10] = [](ScriptedWindow& w) { w.Minimise(); };
    // With these counts the second wait exposes the window and the fourth restores it, so one
    // redraw falls between the two while the game is still suspended.
    window.waitsUntilShown = 1;
    window.waitsUntilRestored = 4;
    window.atFrame[20] = [](ScriptedWindow& w) { w.Close(); };
    Quarro::GameRun run(*session_, {});
    host::FrameLoop loop(window, run, {});
    EXPECT_EQ(loop.Run(), 0);
    // The hook for 20 closes the window after 20 presented pictures. One of them was the redraw,
    // which leaves 19 game frames.
    EXPECT_EQ(loop.FramesRun(), 19) << "the picture drawn again is not a game frame";
    EXPECT_EQ(loop.Redraws(), 1);
    ASSERT_GE(window.ballZ.size(), 12u);
    // Ten frames fill indices 0 to 9, so the redraw is index 10 and must repeat the ball's
    // position. The first game frame after the return is index 11.
    EXPECT_EQ(window.ballZ[10], window.ballZ[9]) << "the redrawn picture shows the world where it stood";
    EXPECT_GT(window.ballZ[11], window.ballZ[10]);
    EXPECT_EQ(window.actions.back(), "hide") << "a closed window leaves the screen first";
}

// A browser cannot block: it steps the loop from its frame callback, minimised or not.
TEST_F(FrameLoopTest, SteppingNeverWaitsWhileMinimisedAndRedrawsWhenShown) {
    StartRolling();
    window.atFrame[10] = [](ScriptedWindow& w) { w.Minimise(); };
    Quarro::GameRun run(*session_, {});
    host::FrameLoop loop(window, run, {.paced = false});
    // The hook for 10 runs at the poll of the following step, so these ten steps are still
    // ordinary frames.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(loop.Step());
    EXPECT_EQ(loop.FramesRun(), 10);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(loop.Step()) << "a minimised window does not end the run";
    EXPECT_TRUE(loop.Suspended());
    EXPECT_TRUE(session_->Resting());
    EXPECT_EQ(loop.FramesRun(), 10);
    window.Expose();
    EXPECT_TRUE(loop.Step());
    EXPECT_EQ(loop.Redraws(), 1) << "its picture, drawn again while the game stands";
    window.Restore();
    // Two steps follow the restore, yet the frame count goes from 10 to 11: one of them takes up
    // the return and the other plays a frame.
    EXPECT_TRUE(loop.Step());
    EXPECT_FALSE(loop.Suspended());
    EXPECT_FALSE(session_->Resting());
    EXPECT_TRUE(loop.Step());
    EXPECT_EQ(loop.FramesRun(), 11) << "back on the next step";
    window.Close();
    EXPECT_FALSE(loop.Step());
    EXPECT_FALSE(loop.Step()) << "ended for good";
    EXPECT_EQ(loop.Finish(), 0);
    EXPECT_EQ(window.waits, 0) << "stepping never waits for the window";
    EXPECT_EQ(loop.Suspensions(), 1);
    const std::vector<AppEvent> expected = {{Kind::Focus, false}, {Kind::Pause, true},  {Kind::Pause, false},
                                            {Kind::Focus, true},  {Kind::Focus, false}, {Kind::Pause, true}};
    EXPECT_EQ(probe->heard, expected);
}

TEST_F(FrameLoopTest, FocusLossAloneKeepsTheGameRunningWithItsTweensPaused) {
    StartRolling();
    float value = 0.0f;
    // The tween lasts far longer than the 30 frames of this test, so it cannot reach its end and
    // look paused for that reason.
    host::Tweens::Value(0.0f, 1.0f, 100.0f, [&value](float v) { value = v; });
    window.atFrame[10] = [](ScriptedWindow& w) { w.Report({Kind::Focus, false}); };
    float valueWhileAway = 0.0f;
    // The reading is taken five frames into the absence and compared with another at frame 20,
    // before focus is reported back. Both lie inside the stretch without focus, so equal values
    // mean that the tween stood still.
    window.atFrame[15] = [&](ScriptedWindow&) { valueWhileAway = value; };
    window.atFrame[20] = [&](ScriptedWindow& w) {
        EXPECT_EQ(value, valueWhileAway) << "tweens stand still while the window is in the background";
        w.Report({Kind::Focus, true});
    };
    window.atFrame[30] = [](ScriptedWindow& w) { w.Close(); };
    RunLoop();
    EXPECT_EQ(suspensions, 0);
    EXPECT_EQ(framesRun, 30);
    // Indices 11 and 19 are the 12th and 20th frames, both played without focus.
    EXPECT_GT(window.ballZ[19], window.ballZ[11]) << "the ball rolls on without focus";
    EXPECT_GT(value, valueWhileAway) << "tweens play again with focus back";
    const std::vector<AppEvent> expected = {
        {Kind::Focus, false}, {Kind::Focus, true}, {Kind::Focus, false}, {Kind::Pause, true}};
    EXPECT_EQ(probe->heard, expected);
}

TEST_F(FrameLoopTest, ClosingAMinimisedWindowEndsTheLoopWithoutTellingTheGameTwice) {
    StartRolling();
    window.atFrame[5] = [](ScriptedWindow& w) { w.Minimise(); };
    // Far more waits than the run will make, so the window cannot be restored before it is closed.
    // The close comes on the 13th wait, after about 65 ms at 5 ms each.
    window.waitsUntilRestored = 1000;
    window.waitLength = std::chrono::milliseconds(5);
    window.atFrame[6] = [](ScriptedWindow&) { ADD_FAILURE() << "a frame ran while minimised"; };
    window.waitsUntilClosed = 12;  // the user closes it from the task bar after a few idle waits
    EXPECT_EQ(RunLoop(), 0);
    EXPECT_EQ(framesRun, 5);
    // The minimise has already told the game about the lost focus and the pause, so closing must
    // not add the second pair that it adds for a window in the foreground.
    const std::vector<AppEvent> expected = {{Kind::Focus, false}, {Kind::Pause, true}};
    EXPECT_EQ(probe->heard, expected);
}

TEST_F(FrameLoopTest, FixedFramesPlayTheScriptExactlyLikeAHeadlessRunAndCaptureTheLastOne) {
    const host::InputScript script = host::InputScript::Parse(
        "3 down 270 800\n5 up\n40 down 270 700\n41 drag 60 0\n42 drag 40 -30\n90 up\n", "steer.txt");
    Start();
    host::ScriptPlayer player(script);
    for (int frame = 0; frame < 120; ++frame) {
        // Input for a frame goes in before that frame runs, with the same numbering from 0 that
        // the script uses. This is the reference the loop has to match.
        player.Apply(session_->Engine(), frame);
        session_->Frame();
    }
    // Looks the ball and the hole up afresh at each call, so it can be used for the first session
    // and again for the one that replaces it.
    const auto where = [this] {
        return std::pair{Quarro::Player::GetInstance()->GetPositionZ(),
                         session_->Engine().Find("Hole")->GetTransform().Position()};
    };
    const auto headless = where();
    session_.reset();
    // The first run may have left saved progress behind. Without an empty folder the second
    // session could start from another state and the exact comparison would mean nothing.
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);

    Start();
    EXPECT_EQ(RunLoop({.frames = 120, .screenshot = "last.png", .script = &script, .paced = false}), 0);
    EXPECT_EQ(framesRun, 120);
    // The positions are compared exactly, with no tolerance, which works because unpaced frames do
    // not depend on how fast the machine is.
    EXPECT_EQ(where(), headless);
    // Guards against an empty success: two runs that both ignored the script would also agree with
    // each other.
    EXPECT_GT(headless.second.x, 0.5f) << "the drag moved the hole";
    ASSERT_GE(window.actions.size(), 2u);
    EXPECT_EQ(window.actions[window.actions.size() - 2], "capture 120 last.png");
    // A run that ends by its frame count leaves its last picture up; the log does not end in
    // "hide" as it does for a closed window.
    EXPECT_EQ(window.actions.back(), "present 120");
    EXPECT_EQ(std::count_if(window.actions.begin(), window.actions.end(),
                            [](const std::string& a) { return a.starts_with("capture"); }),
              1);
}

// With a frame count as well, the run lasts its frames and the bot stops acting after its levels, so
// the success screen stays up for a script to use.
TEST_F(FrameLoopTest, TheAutoplayBotStartsAndSteersAndStopsActingAtTheLevelCount) {
    Start();
    // The level is finished by raising the event directly, so the bot's limit of one level is
    // reached at a known point and 250 frames remain in which it must not act.
    window.atFrame[150] = [](ScriptedWindow&) { Tessel::Events::LevelFinished.Call(); };
    EXPECT_EQ(RunLoop({.frames = 400, .paced = false}, {.autoplay = true, .levels = 1}), 0);
    EXPECT_EQ(framesRun, 400);
    EXPECT_TRUE(Quarro::GameManager::IsGameStarted()) << "the bot touched to start";
    EXPECT_GT(window.ballZ.back(), 5.0f);
    EXPECT_TRUE(Quarro::GameManager::IsGameSucceed()) << "no tap past the success screen";
}

TEST_F(FrameLoopTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    Start();
    window.captureSucceeds = false;
    testing::internal::CaptureStderr();
    // The failed capture has to show up in the exit code, and the message must carry both the path
    // and the window's own reason.
    EXPECT_EQ(RunLoop({.frames = 3, .screenshot = "/nowhere/shot.png", .paced = false}), 1);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("/nowhere/shot.png"), std::string::npos) << message;
    EXPECT_NE(message.find("disk full"), std::string::npos) << message;
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// A bare engine with the tween stage, whose frames the test watches, and whose picture changes only
// when the test says so.
class StillClient final : public host::FrameClient {
  public:
    // The destructor takes the stage out again before any member goes. Members are destroyed in
    // reverse order, tweens before engine, so without that the engine would be left holding a
    // stage that no longer exists.
    StillClient() { engine.AddStage(tweens); }
    ~StillClient() override { engine.RemoveStage(tweens); }
    host::Engine& FrameEngine() override { return engine; }
    bool Finished() const override { return frames >= lastFrame; }
    void Frame(float delta) override {
        // The hook gets the count before it is raised, so the first frame is 0, and it runs ahead
        // of the engine so that a tween it starts exists when that frame is played.
        if (atFrame) atFrame(frames);
        engine.Frame(delta);
        ++frames;
    }
    void Redraw() override { ++redraws; }
    bool PictureChanged() const override { return changed; }

    host::Engine engine;
    host::TweenStage tweens;
    std::function<void(int)> atFrame;
    int frames = 0;
    int lastFrame = 1000;
    int redraws = 0;
    bool changed = true;
};

// Input arrives when the test says; waits are recorded, not slept through.
class QuietWindow final : public host::FrameWindow {
  public:
    std::span<const AppEvent> PollEvents(host::FrameContext&) override {
        // Input counts as arrived for one poll and is then used up. WaitForEvent reports it
        // without clearing it, so the poll after a wait still sees it.
        arrived_ = std::exchange(input, false);
        return {};
    }
    std::span<const AppEvent> WaitEvents(int, host::FrameContext&) override { return {}; }
    bool WaitForEvent(int timeoutMs) override {
        waits.push_back(timeoutMs);
        return input;
    }
    bool EventsArrived() const override { return arrived_; }
    bool QuitRequested() const override { return false; }
    bool Suspended() const override { return false; }
    bool Capture(const std::filesystem::path&, std::string&) override { return true; }
    bool TakeExposed() override { return std::exchange(exposed, false); }
    void Present() override { ++presents; }
    void Refresh() override { ++refreshes; }

    bool input = false;
    bool exposed = false;
    std::vector<int> waits;
    int presents = 0;
    int refreshes = 0;

  private:
    bool arrived_ = false;
};

TEST(FrameLoopPacingTest, AtRestAFrameWaitsForItsTimeOrForInputAndAnUnchangedPictureIsNotPresented) {
    StillClient client;
    QuietWindow window;
    host::FrameLoop loop(window, client, {});
    const host::Engine::Scope use(client.engine);
    ASSERT_TRUE(loop.Step());
    EXPECT_EQ(client.frames, 1) << "the first frame comes at once";
    EXPECT_EQ(window.presents, 1);
    client.changed = false;
    ASSERT_TRUE(loop.Step());
    EXPECT_EQ(client.frames, 1) << "nothing moved: the next frame is a rest period away";
    const auto aTargetFrameLater = [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); };
    aTargetFrameLater();
    // The sleep has let a frame at the target rate pass, but not the longer rest period, so it is
    // the input that makes the next frame due.
    window.input = true;
    ASSERT_TRUE(loop.Step());
    EXPECT_EQ(client.frames, 2) << "input does not wait longer than a frame at the target rate";
    EXPECT_EQ(window.presents, 1) << "a frame that changed no picture is not presented";
    aTargetFrameLater();
    window.exposed = true;
    ASSERT_TRUE(loop.Step());
    EXPECT_EQ(window.refreshes, 1) << "a window that lost its picture gets it back";
    // The loop counts the refresh as a present: one from the first frame and one from the exposed
    // window, although Present itself ran once.
    EXPECT_EQ(loop.Presents(), 2);
}

TEST(FrameLoopPacingTest, TheLoopWaitsForEventsAsLongAsWhatMovesAllows) {
    StillClient client;
    QuietWindow window;
    client.lastFrame = 6;
    float hinted = 0.0f;
    client.atFrame = [&](int frame) {
        if (frame != 0) return;
        // An endless tween at 20 frames a second is the one thing moving, so it alone sets the
        // pace of a frame every 50 ms.
        host::Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { hinted = v; })
            .SetLoops(host::kEndlessLoops, host::LoopType::Yoyo)
            .SetFrameRate(20);
    };
    host::FrameLoop loop(window, client, {});
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(client.frames, 6);
    EXPECT_GT(hinted, 0.0f);
    // Frames 50 ms apart, waited for in events up to a millisecond short of each; the exact length
    // depends on how long each frame took.
    ASSERT_EQ(window.waits.size(), 6u) << "before each frame but the first, and before the end";
    for (int waited : window.waits) {
        // The upper bound is the 50 ms gap less one millisecond. The lower one leaves a slow
        // machine almost 30 ms for the frame's own work.
        EXPECT_LE(waited, 49);
        EXPECT_GT(waited, 20);
    }
    EXPECT_EQ(loop.FullRateFrames(), 0) << "the hint's frames are not the game's full rate";
}

}  // namespace
}  // namespace apptest
