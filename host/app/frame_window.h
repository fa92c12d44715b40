// What the frame loop needs of a window, and the window of a headless run.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "host/app/app_event.h"
#include "host/core/frame_context.h"

namespace host {

class FrameWindow {
  public:
    virtual ~FrameWindow() = default;
    // Pointer input and keys go to `frame`; the focus and pause changes come back, oldest first.
    virtual std::span<const AppEvent> PollEvents(FrameContext& frame) = 0;
    // Waits up to `timeoutMs` for an event first.
    virtual std::span<const AppEvent> WaitEvents(int timeoutMs, FrameContext& frame) = 0;
    // Waits up to `timeoutMs` for an event, leaving it to the next poll; true when one came.
    virtual bool WaitForEvent(int /*timeoutMs*/) { return false; }
    // Whether the last poll or wait brought any event (input, the window changing): the game may
    // answer it before its next frame was due.
    virtual bool EventsArrived() const { return false; }
    // The size in pixels the frames draw at; none keeps the engine's own (headless: 540×960).
    virtual std::optional<ScreenSize> DrawableSize() const { return std::nullopt; }
    virtual bool QuitRequested() const = 0;
    virtual bool Suspended() const = 0;
    // Writes what the last frame drew as a PNG; false with the reason in `error`.
    virtual bool Capture(const std::filesystem::path& file, std::string& error) = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    // Shows the last frame's picture again, the window having lost it (uncovered, shown again),
    // whether or not the frame drew anything new.
    virtual void Refresh() { Present(); }
    // Whether the window was shown or uncovered since the last call and wants its picture again.
    virtual bool TakeExposed() { return false; }
    // Takes the window off the screen at once, before the game shuts down behind it.
    virtual void Hide() {}
};

// No events, never closed or minimised, nothing drawn to show.
class HeadlessWindow final : public FrameWindow {
  public:
    std::span<const AppEvent> PollEvents(FrameContext&) override { return {}; }
    std::span<const AppEvent> WaitEvents(int, FrameContext&) override { return {}; }
    bool QuitRequested() const override { return false; }
    bool Suspended() const override { return false; }
    bool Capture(const std::filesystem::path&, std::string& error) override {
        error = "a headless run draws no picture";
        return false;
    }
    void Present() override {}
};

}  // namespace host
