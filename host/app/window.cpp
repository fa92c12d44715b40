/*
 * Opens an SDL window with a GL context and passes its events on. The constructor settles things
 * in a fixed order: hints first, then the video subsystem, then window and context, and only then
 * the sample count, swap interval and sizes, which need a live context or window. After that, the
 * poll and wait calls meet in Drain, which gives each event to the translator, picks up a new size
 * and returns the app events gathered. The translator holds the quit, pause, focus and exposed
 * state that the small queries read.
 */
#include "host/app/window.h"

#include "host/app/window_events.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "host/core/log.h"

namespace host {
namespace {

struct ContextKind {
    bool gles;
    int major;
    int minor;
};
// Tried in this order, so desktop GL is used only when no ES context can be made.
constexpr ContextKind kContexts[] = {{true, 3, 0}, {false, 3, 3}};

bool SoftwareRenderer(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software"}) {
        // A match anywhere in the name is enough, as drivers add version and CPU details around
        // it.
        if (renderer.find(name) != std::string::npos) return true;
    }
    return false;
}

void RequestContext(const ContextKind& kind) {
    // Clears what an earlier attempt asked for, so that each kind starts from SDL's defaults.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        kind.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

// Whether libwayland can look for a compositor: without XDG_RUNTIME_DIR (or a socket given outright) it
// cannot, and says so on stderr the moment SDL asks it to.
bool WaylandCanBeLookedFor() {
    const auto absolute = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && value[0] == '/';
    };
    // A relative WAYLAND_DISPLAY is a socket name inside XDG_RUNTIME_DIR, so by itself it leads
    // nowhere; only an absolute path can stand without that folder.
    return SDL_getenv("WAYLAND_SOCKET") || absolute("WAYLAND_DISPLAY") || absolute("XDG_RUNTIME_DIR");
}

// Where no Wayland compositor can be found, SDL tries its other video drivers in their usual order
// without asking for one. A driver the user chose (SDL_VIDEODRIVER) is left alone.
void SkipUnreachableWayland() {
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) || WaylandCanBeLookedFor()) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        if (name == "wayland") continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    // The hint takes a comma-separated list that SDL tries from left to right, so the order of the
    // loop is the order of preference.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

Window::Window(const WindowOptions& options) : events_(std::make_unique<WindowEventTranslator>()) {
    // Touches are handled as fingers; SDL's synthetic mouse copies would double them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Has to come before the video subsystem starts, because that is when SDL picks its driver.
    SkipUnreachableWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // Copied at once: SDL keeps its error text in a buffer of its own, which later SDL calls
        // may overwrite.
        const std::string reason = SDL_GetError();
        if (!options.offscreenFallback) throw WindowError("cannot start SDL video: " + reason);
        Log::Warning("window", "no display (" + reason + "); rendering offscreen");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw WindowError(std::string("cannot start SDL video, not even offscreen: ") + SDL_GetError());
    }
    // When a constructor throws, the destructor does not run, so the window, the context and the
    // video subsystem have to be given back here.
    try {
        CreateWindowAndContext(options);
        // The window's own framebuffer is single-sampled: the renderer multisamples its scene
        // offscreen with these samples and copies the resolved picture to the window.
        msaaSamples_ = std::max(options.msaaSamples, 0);
        if (msaaSamples_ > 0 && options.softwareSampleBudget > 0 && SoftwareRenderer(renderer_)) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window_, &w, &h);
            // Widened to long long so that large windows cannot overflow the product. With the
            // default budget of 2,073,600 samples, 8x at 540×960 needs 4,147,200 and drops to 4x,
            // which just fits. At 1080×1920, 4x needs 8,294,400 and 2x still 4,147,200, so it ends
            // at 0; the step from 2 goes straight to 0, never to 1x.
            while (msaaSamples_ > 0 &&
                   static_cast<long long>(msaaSamples_) * w * h > options.softwareSampleBudget)
                msaaSamples_ = msaaSamples_ >= 4 ? msaaSamples_ / 2 : 0;
            Log::Info("window", "software renderer " + renderer_ + ": multisampling " +
                                    std::to_string(msaaSamples_) + "x at " + std::to_string(w) + "x" +
                                    std::to_string(h));
        }
    } catch (...) {
        Destroy();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw;
    }
    driver_ = SDL_GetCurrentVideoDriver();
    // True only when vsync was asked for and the driver accepted it; a refusal is not an error,
    // and the frames then go unpaced by the display.
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    RefreshSizes();
    Log::Info("window", "OpenGL " + std::string(gles_ ? "ES 3.0" : "3.3 core") + " (" + renderer_ + ") on " +
                            driver_ + ", " + std::to_string(drawableWidth_) + "x" +
                            std::to_string(drawableHeight_) + (vsync_ ? ", vsync" : ", no vsync") +
                            ", MSAA " + std::to_string(msaaSamples_));
}

void Window::CreateWindowAndContext(const WindowOptions& options) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    std::string failure;
    for (const ContextKind& kind : kContexts) {
        RequestContext(kind);
        // A new window for each kind, since SDL reads the GL attributes while creating the window,
        // not just the context.
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            gles_ = kind.gles;
            SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
            renderer_ = GlRendererName();
            return;
        }
        // Read before the window is destroyed, as that call could replace the message. Only the
        // last kind's reason reaches the exception.
        failure = SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    throw WindowError("cannot open a window with OpenGL ES 3.0 or OpenGL 3.3: " + failure);
}

void Window::Destroy() {
    // The fence belongs to the GL context, so it goes while the context still exists; the context
    // in turn goes before its window. Nulling both pointers lets a repeated call skip them.
    frameFence_.Release();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

Window::~Window() {
    Destroy();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::RefreshSizes() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // On a high-DPI display the drawable has more pixels than the window has screen units, so both
    // sizes are needed: the drawable's is kept here and the window's goes to the translator.
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    events_->SetSizes(w, h);
}

std::span<const AppEvent> Window::Drain(FrameContext& frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        events_->Handle(event, frame);
        eventsArrived_ = true;
    }
    // Done once after the queue is empty, so a burst of resize events costs a single query.
    if (events_->TakeResized()) RefreshSizes();
    // Copied out before the translator's list is cleared, so the returned span stays valid until
    // the next Drain refills this buffer.
    delivered_.assign(events_->AppEvents().begin(), events_->AppEvents().end());
    events_->ClearAppEvents();
    return delivered_;
}

std::span<const AppEvent> Window::PollEvents(FrameContext& frame) {
    eventsArrived_ = false;
    return Drain(frame);
}

std::span<const AppEvent> Window::WaitEvents(int timeoutMs, FrameContext& frame) {
    SDL_Event event;
    // This call takes the event off the queue, so it has to be handled here or Drain would never
    // see it. On a timeout the flag is false, but Drain still sets it if an event has come in the
    // meantime.
    eventsArrived_ = SDL_WaitEventTimeout(&event, timeoutMs) != 0;
    if (eventsArrived_) events_->Handle(event, frame);
    return Drain(frame);
}

bool Window::WaitForEvent(int timeoutMs) {
    // Without an event to fill, SDL waits (on the display's connection, no polling) and takes none.
    return SDL_WaitEventTimeout(nullptr, timeoutMs) != 0;
}

bool Window::QuitRequested() const {
    return events_->QuitRequested();
}
bool Window::TakeExposed() {
    return events_->TakeExposed();
}

void Window::Hide() {
    SDL_HideWindow(window_);
}

bool Window::Suspended() const {
    return events_->Paused();
}
bool Window::Focused() const {
    return events_->Focused();
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
    // Follows the swap, so that the wait concerns frames already handed over and not the one still
    // being drawn.
    frameFence_.AfterSwap();
}

}  // namespace host
