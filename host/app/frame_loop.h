// The one frame loop of both modes: the window's events to the engine, the script's input, one game
// frame, the picture to the window, paced to the target frame rate. A headless run drives it with a
// window that has no events and shows nothing; a desktop run with the SDL window.
//
// A minimised window suspends the loop the way a phone suspends a backgrounded app; on return the frame
// time restarts at one frame, so the world does not jump. A window shown again gets its picture at once,
// even before it reports that it is no longer minimised, and a closed window leaves the screen before
// the game shuts down.
//
// Frames come as fast as what moves on screen needs (see Motion and FramePacer): at the target rate
// while the world or a screen moves, slower for a slow hint, a few a second while nothing moves, and
// at once when input arrives. A frame that changed nothing in the picture is not presented.
//
// The sequence is written once, in Step: the desktop's Run loops over it and waits for the window's
// events until the next frame is due (or while it is suspended); a browser, which cannot block, calls
// Step from its frame callback, which runs a frame only once one is due.
#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "host/app/frame_client.h"
#include "host/app/frame_observer.h"
#include "host/app/frame_pacer.h"
#include "host/app/frame_window.h"
#include "host/app/input_script.h"
#include "host/app/recorded_input.h"
#include "host/app/script_player.h"

namespace host {

struct FrameLoopOptions {
    // Run this many frames of exactly `frameTime` (or the script's dt line), then stop (otherwise:
    // until the window closes, on real time).
    std::optional<int> frames{};
    float frameTime = 1.0f / 60.0f;
    // With `frames`: write the picture after the last frame here.
    std::optional<std::filesystem::path> screenshot{};
    const InputScript* script = nullptr;
    // Hold frames to the target frame rate, or slower while nothing moves (off: as fast as they come).
    bool paced = true;
    // When the run ends the game hears it lose focus and go to the background, as an app being left
    // does (a window closing). Off: the run just stops (headless).
    bool leaveAtEnd = true;
    // Told of every frame and its input (a recorder, a replay's checker); it may end the run.
    FrameObserver* observer = nullptr;
};

class FrameLoop {
  public:
    static constexpr int SuspendedWaitMs = 100;

    FrameLoop(FrameWindow& window, FrameClient& client, FrameLoopOptions options);

    // Runs until the window closes, the frames are done or the client is finished, then Finish. A script
    // line that cannot be played throws InputScriptError.
    int Run();

    // One pass without blocking: the window's events, then one frame, or, while the window is away,
    // only a look at it (its picture drawn again when it asks). False once the run has ended.
    bool Step();
    // Whether the window is away and the game stands still; Run waits for the window's events then.
    bool Suspended() const { return suspended_; }
    // After the last Step: the game hears it is being left (see FrameLoopOptions::leaveAtEnd). Returns
    // the exit code: 0, or 1 when the screenshot could not be written.
    int Finish();

    // A replay's end: the script's events after the last frame (the recorded session's leaving).
    void PlayEventsAfterLastFrame();

    int FramesRun() const { return framesRun_; }
    // How many times the loop stopped for a minimised window.
    int Suspensions() const { return suspensions_; }
    // How many pictures were drawn again while the game stood still.
    int Redraws() const { return redraws_; }
    // Frames whose picture went to the window (the others changed nothing on screen).
    int Presents() const { return presents_; }
    // The frames run (after the first) while full-rate frames were wanted, and the real seconds
    // between them: the rate a moving game keeps, leaving out a still screen's few frames.
    int FullRateFrames() const { return fullRateFrames_; }
    double FullRateSeconds() const { return fullRateSeconds_; }

  private:
    void Deliver(std::span<const AppEvent> events);
    void Suspend();
    // One look at the window while it is away; resumes when it is back (or closed).
    void Away(std::span<const AppEvent> events);
    void Resume();
    bool End(int code);
    void TakeScreenSize();
    void Redraw();
    // Real-time frames follow the pacer; fixed frames (FrameLoopOptions::frames) each last frameTime.
    bool RealTime() const { return !options_.frames.has_value(); }
    bool Paced() const { return options_.paced; }
    void WaitForFrame();
    float NextDelta();
    void Show(bool exposed);
    void Leave();
    void Input(int frame);
    void Tell(ScriptEvent::Kind kind, bool value);

    FrameWindow& window_;
    FrameClient& client_;
    FrameLoopOptions options_;
    FramePacer pacer_;
    InputScript noScript_;  // what a recorded run without a script plays its input through
    std::optional<ScriptPlayer> player_;
    RecordedInput recorded_;
    std::optional<int> exitCode_;  // set when the run has ended
    bool suspended_ = false;
    bool exposed_ = false;  // the window lost its picture; shown again with the next frame
    int framesRun_ = 0;
    int suspensions_ = 0;
    int redraws_ = 0;
    int presents_ = 0;
    int fullRateFrames_ = 0;
    double fullRateSeconds_ = 0.0;
    bool engineFocused_ = true;
    bool enginePaused_ = false;
};

}  // namespace host
