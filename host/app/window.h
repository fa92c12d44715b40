// The desktop window: an SDL2 window with an OpenGL ES 3.0 context (desktop GL 3.3 core when ES is
// not offered), high-DPI aware and resizable. Each time events are polled it feeds the input of the
// frame context it is given; the frame loop hands its drawable size on to the engine.
#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/app/app_event.h"
#include "host/core/screen.h"
#include "host/render/gl_context.h"

struct SDL_Window;

namespace host {
class WindowEventTranslator;
}

namespace host {

struct WindowOptions {
    std::string title = "Quarro";
    int width = Screen::DefaultWidth;  // screen coordinates; the drawable may be larger on high-DPI
    int height = Screen::DefaultHeight;
    bool vsync = true;
    // Samples of the scene the renderer draws offscreen (the window itself is single-sampled); 0: off.
    int msaaSamples = 4;
    // Multisampling multiplies a software rasterizer's fragment work: there the samples are halved
    // until the whole window's samples fit this budget (4x at 540×960; at 1080×1920, where a driver
    // that offers no 2x would give more, none: the pixels are small enough to hide the steps). 0: no
    // budget.
    long long softwareSampleBudget = 4LL * 540 * 960;
    bool resizable = true;
    // With no display to open a window on, render with SDL's offscreen driver (EGL) instead of failing:
    // for screenshots on a machine without a desktop.
    bool offscreenFallback = false;
};

class WindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Window {
  public:
    // Opens the window and makes its GL context current. Throws WindowError with SDL's reason.
    explicit Window(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles every pending event: pointer events and keys go to `frame`. Returns the focus and pause
    // changes among them, oldest first (valid until the next poll).
    std::span<const AppEvent> PollEvents(FrameContext& frame);
    // Like PollEvents, but first waits up to `timeoutMs` for an event: a suspended loop idles here.
    std::span<const AppEvent> WaitEvents(int timeoutMs, FrameContext& frame);
    // Waits up to `timeoutMs` for an event and leaves it for the next poll: a resting loop idles here.
    // True when one came.
    bool WaitForEvent(int timeoutMs);
    // Whether the last poll (or wait) handled any event at all.
    bool EventsArrived() const { return eventsArrived_; }

    bool QuitRequested() const;
    // The window was shown or uncovered since the last call: its picture should be drawn again now.
    bool TakeExposed();
    // Takes the window off the screen at once (closing it is left to the destructor).
    void Hide();
    // Minimised or sent to the background: the frame loop should stop until this clears.
    bool Suspended() const;
    bool Focused() const;

    // Shows the frame, then waits until the GPU has finished the frame before it, so that a loop that
    // draws faster than the driver presents (unpaced, or a driver that never blocks on a swap, as
    // SDL's offscreen one) keeps at most one frame queued instead of a growing backlog.
    void SwapBuffers();

    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    bool VsyncActive() const { return vsync_; }
    bool Gles() const { return gles_; }
    const std::string& GlRenderer() const { return renderer_; }
    // The samples the renderer should draw its scene with (see WindowOptions::msaaSamples).
    int MsaaSamples() const { return msaaSamples_; }
    const std::string& VideoDriver() const { return driver_; }
    SDL_Window* Native() const { return window_; }

  private:
    void CreateWindowAndContext(const WindowOptions& options);
    void Destroy();
    void RefreshSizes();
    std::span<const AppEvent> Drain(FrameContext& frame);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlFrameFence frameFence_;
    std::unique_ptr<WindowEventTranslator> events_;  // keeps SDL out of this header
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    bool vsync_ = false;
    bool gles_ = true;
    int msaaSamples_ = 0;
    std::string driver_;
    std::string renderer_;
    std::vector<AppEvent> delivered_;
    bool eventsArrived_ = false;
};

}  // namespace host
