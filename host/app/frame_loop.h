// The one frame loop of both modes: the window's events to the engine, the script's input, one game
// frame, the picture to the window, paced to the target frame rate. A headless run drives it with a
// window that has no events and shows nothing; a desktop run with the SDL window.
//
// A minimised window suspends the loop the way a phone suspends a backgrounded app; on return the frame
// time restarts at one frame, so the world does not jump. A window shown again gets its picture at once,
// even before it reports that it is no longer minimised, and a closed window leaves the screen before
// the game shuts down.
#pragma once

#include <filesystem>
#include <optional>

#include "host/app/frame_client.h"
#include "host/app/frame_window.h"
#include "host/app/input_script.h"
#include "host/app/script_player.h"
#include "host/app/window_frame_pacer.h"

namespace host {

struct FrameLoopOptions {
    // Run this many frames of exactly `frameTime`, then stop (otherwise: until the window closes, on
    // real time).
    std::optional<int> frames{};
    float frameTime = 1.0f / 60.0f;
    // With `frames`: write the picture after the last frame here.
    std::optional<std::filesystem::path> screenshot{};
    const InputScript* script = nullptr;
    // Hold frames to the target frame rate (off: as fast as they come).
    bool paced = true;
    // When the run ends the game hears it lose focus and go to the background, as an app being left
    // does (a window closing). Off: the run just stops (headless).
    bool leaveAtEnd = true;
    // A suspended window holds the loop in Step until it is back. Off (a driver that must return to
    // its caller, as the browser's frame callback): Step returns at once and the game rests meanwhile.
    bool waitWhileSuspended = true;
};

class FrameLoop {
  public:
    static constexpr int SuspendedWaitMs = 100;

    FrameLoop(FrameWindow& window, FrameClient& client, FrameLoopOptions options);

    // Runs until the window closes, the frames are done or the client is finished. Returns the exit
    // code: 0, or 1 when the screenshot could not be written. A script line that cannot be played
    // throws InputScriptError.
    int Run();
    // One turn of Run's loop, for a driver that owns the loop (the browser's frame callback): false
    // once the run is over, and then End gives Run's exit code.
    bool Step();
    int End();

    int FramesRun() const { return framesRun_; }
    // How many times the loop stopped for a minimised window.
    int Suspensions() const { return suspensions_; }
    // How many pictures were drawn again while the game stood still.
    int Redraws() const { return redraws_; }

  private:
    void Deliver(std::span<const AppEvent> events);
    void WaitWhileSuspended();
    void Redraw();
    float NextDelta();
    void Leave();

    FrameWindow& window_;
    FrameClient& client_;
    FrameLoopOptions options_;
    FramePacer pacer_;
    std::optional<ScriptPlayer> player_;
    int exitCode_ = 0;
    bool resting_ = false;
    int framesRun_ = 0;
    int suspensions_ = 0;
    int redraws_ = 0;
    bool engineFocused_ = true;
    bool enginePaused_ = false;
};

}  // namespace host
