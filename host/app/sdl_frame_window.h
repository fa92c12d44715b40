// The desktop window as the frame loop sees it.
#pragma once

#include "host/app/frame_window.h"
#include "host/app/window.h"
#include "host/render/render_backend.h"

namespace host {

class SdlFrameWindow final : public FrameWindow {
  public:
    // `picture`: the backend drawing into the window, which can put its last picture there again (a
    // frame that changed nothing leaves the window's buffer untouched).
    explicit SdlFrameWindow(Window& window, RenderBackend* picture = nullptr)
        : window_(window), picture_(picture) {}

    std::span<const AppEvent> PollEvents(FrameContext& frame) override { return window_.PollEvents(frame); }
    std::span<const AppEvent> WaitEvents(int timeoutMs, FrameContext& frame) override {
        return window_.WaitEvents(timeoutMs, frame);
    }
    bool WaitForEvent(int timeoutMs) override { return window_.WaitForEvent(timeoutMs); }
    bool EventsArrived() const override { return window_.EventsArrived(); }
    std::optional<ScreenSize> DrawableSize() const override {
        ScreenSize size;
        size.Set(window_.DrawableWidth(), window_.DrawableHeight());
        return size;
    }
    bool QuitRequested() const override { return window_.QuitRequested(); }
    bool Suspended() const override { return window_.Suspended(); }
    // Reads the last frame's picture: call after drawing, before Present.
    bool Capture(const std::filesystem::path& file, std::string& error) override;
    void Present() override { window_.SwapBuffers(); }
    void Refresh() override;
    bool TakeExposed() override { return window_.TakeExposed(); }
    void Hide() override { window_.Hide(); }

  private:
    Window& window_;
    RenderBackend* picture_;
};

}  // namespace host
