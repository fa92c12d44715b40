#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "game/app/game_session.h"
#include "game/app/run_outputs.h"
#include "game/app/runners.h"
#include "game/app/summary.h"
#include "game/app/window_loop.h"
#include "host/app/window.h"
#include "host/audio/sdl_mixer.h"
#include "host/core/asset_error.h"
#include "host/platform/desktop_sharing.h"
#include "host/render/gl_render_backend.h"
#include "host/render/screenshot.h"

namespace Quarro {
namespace {

class SdlFrameWindow final : public FrameWindow {
  public:
    explicit SdlFrameWindow(host::Window& window) : window_(window) {}

    std::span<const host::AppEvent> PollEvents() override { return window_.PollEvents(); }
    std::span<const host::AppEvent> WaitEvents(int timeoutMs) override {
        return window_.WaitEvents(timeoutMs);
    }
    bool QuitRequested() const override { return window_.QuitRequested(); }
    bool Suspended() const override { return window_.Suspended(); }
    bool Capture(const std::filesystem::path& file, std::string& error) override {
        return host::SaveScreenshot(file, window_.DrawableWidth(), window_.DrawableHeight(), &error);
    }
    void Present() override { window_.SwapBuffers(); }
    bool TakeExposed() override { return window_.TakeExposed(); }
    void Hide() override { window_.Hide(); }

  private:
    host::Window& window_;
};

// A run that lasts until the window is closed, in a window nobody can see (SDL falls back to its
// offscreen driver when there is no display) would never end.
bool EndlessAndInvisible(const host::CommandLine& cl, const host::Window& window) {
    const bool endless = !cl.frames && !(cl.autoplay && cl.levels);
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool offscreenAsked = asked && std::string_view(asked) == "offscreen";
    return endless && window.VideoDriver() == "offscreen" && !offscreenAsked;
}

}  // namespace

int RunWindowed(const RunRequest& request) {
    const host::CommandLine& cl = request.commandLine;
    std::optional<host::Window> window;
    try {
        // A screenshot run still works where no desktop is open, on SDL's offscreen driver.
        host::WindowOptions options{.offscreenFallback = cl.screenshot.has_value()};
        if (cl.window) std::tie(options.width, options.height) = *cl.window;
        window.emplace(options);
    } catch (const host::WindowError& e) {
        std::cerr << "quarro: " << e.what() << "\nquarro: to play without a window, use --headless\n";
        return 1;
    }
    if (EndlessAndInvisible(cl, *window)) {
        std::cerr << "quarro: no display to show the window on (DISPLAY is not set); use --headless, or "
                     "--screenshot FILE --frames N\n";
        return 1;
    }
    host::GlRenderBackend backend;
    // Shares read the back buffer at the end of the frame, before it is presented.
    host::DesktopSharing sharing(request.dataDir);
    sharing.SetCapture([&window](const std::filesystem::path& file, std::string& error) {
        return host::SaveScreenshot(file, window->DrawableWidth(), window->DrawableHeight(), &error);
    });
    // A screenshot run makes a picture, not a sound or a reminder on the desktop.
    std::optional<host::SdlMixer> mixer;
    if (!cl.screenshot) mixer.emplace();
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(SessionOptions{.dataDir = request.dataDir,
                                                               .sharing = &sharing,
                                                               .mixer = mixer ? &*mixer : nullptr,
                                                               .clockStart = ClockStart(request),
                                                               .desktopNotifications = !cl.screenshot,
                                                               .backend = &backend});
    } catch (const host::AssetError& e) {
        std::cerr << "quarro: bad asset: " << e.what() << "\n";
        return ExitBadInput;
    }

    SdlFrameWindow frameWindow(*window);
    WindowLoop loop(frameWindow, *session,
                    WindowLoopOptions{.frames = cl.frames,
                                      .screenshot = cl.screenshot,
                                      .script = request.script,
                                      .autoplay = cl.autoplay,
                                      .levels = cl.levels.value_or(0),
                                      .paced = !cl.screenshot.has_value()});
    ApplyDisplayOptions(*session, cl);
    int code = 0;
    try {
        code = loop.Run();
    } catch (const host::InputScriptError& e) {
        std::cerr << "quarro: " << e.what() << "\n";
        return ExitBadInput;
    }
    if (!WriteExitFiles(*session, cl) && code == 0) code = 1;
    if (cl.frames || cl.autoplay)
        std::cout << RunSummary(loop.FramesRun(), &loop.Counters()).dump() << std::endl;
    return code;
}

}  // namespace Quarro
