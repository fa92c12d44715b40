// The windowed frame loop: events to the engine, one game frame, the picture to the window, paced to
// the target frame rate. A minimised window suspends the loop the way a phone suspends a backgrounded
// app; on return the frame time restarts at one frame, so the world does not jump. A window shown
// again gets its picture at once, even before it reports that it is no longer minimised, and a closed
// window leaves the screen before the game shuts down.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "game/app/play_counters.h"
#include "host/app/app_event.h"
#include "host/app/input_script.h"
#include "host/app/window_frame_pacer.h"

namespace Quarro {

class GameSession;

// What the loop needs of a window.
class FrameWindow {
  public:
    virtual ~FrameWindow() = default;
    // Input goes to the host's queues; the focus and pause changes come back, oldest first.
    virtual std::span<const host::AppEvent> PollEvents() = 0;
    // Waits up to `timeoutMs` for an event first.
    virtual std::span<const host::AppEvent> WaitEvents(int timeoutMs) = 0;
    virtual bool QuitRequested() const = 0;
    virtual bool Suspended() const = 0;
    // Writes what the last frame drew as a PNG; false with the reason in `error`.
    virtual bool Capture(const std::filesystem::path& file, std::string& error) = 0;
    virtual void Present() = 0;
    // Whether the window was shown or uncovered since the last call and wants its picture again.
    virtual bool TakeExposed() { return false; }
    // Takes the window off the screen at once, before the game shuts down behind it.
    virtual void Hide() {}
};

struct WindowLoopOptions {
    // Run this many frames of exactly 1/60 s, then stop (otherwise: until the window closes, on real time).
    std::optional<int> frames{};
    // With `frames`: write the picture after the last frame here.
    std::optional<std::filesystem::path> screenshot{};
    const host::InputScript* script = nullptr;
    // The autoplay bot plays through the pointer input; with `levels` above 0 the run ends once that
    // many levels are completed.
    bool autoplay = false;
    int levels = 0;
    // Hold frames to the target frame rate (off: as fast as they come, for screenshot runs).
    bool paced = true;
};

class WindowLoop {
  public:
    static constexpr int SuspendedWaitMs = 100;

    WindowLoop(FrameWindow& window, GameSession& session, WindowLoopOptions options);

    // Runs until the window closes or the frames are done. Returns the exit code: 0, or 1 when the
    // screenshot could not be written.
    int Run();

    int FramesRun() const { return framesRun_; }
    const PlayCounters& Counters() const { return counters_; }
    // How many times the loop stopped for a minimised window.
    int Suspensions() const { return suspensions_; }
    // How many pictures were drawn again while the game stood still.
    int Redraws() const { return redraws_; }

  private:
    void Deliver(std::span<const host::AppEvent> events);
    void WaitWhileSuspended();
    void Redraw();
    float NextDelta();
    void Leave();

    FrameWindow& window_;
    GameSession& session_;
    WindowLoopOptions options_;
    host::FramePacer pacer_;
    PlayCounters counters_;
    int framesRun_ = 0;
    int suspensions_ = 0;
    int redraws_ = 0;
    bool engineFocused_ = true;
    bool enginePaused_ = false;
};

}  // namespace Quarro
