#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "game/app/game_run.h"
#include "game/app/game_session.h"
#include "game/app/run_outputs.h"
#include "game/app/runners.h"
#include "game/app/session_recording.h"
#include "game/app/summary.h"
#include "host/app/frame_loop.h"
#include "host/app/sdl_frame_window.h"
#include "host/app/window.h"
#include "host/audio/sdl_mixer.h"
#include "host/core/asset_error.h"
#include "host/platform/desktop_sharing.h"
#include "host/render/gl_backend.h"

namespace Quarro {
namespace {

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
    const std::unique_ptr<host::RenderBackend> backend =
        host::CreateGlRenderBackend({}, window->MsaaSamples());
    // Shares read the back buffer at the end of the frame, before it is presented.
    host::DesktopSharing sharing(request.dataDir);
    host::SdlFrameWindow frameWindow(*window, backend.get());
    sharing.SetCapture([&frameWindow](const std::filesystem::path& file, std::string& error) {
        return frameWindow.Capture(file, error);
    });
    // A screenshot run makes a picture, not a sound or a reminder on the desktop.
    std::optional<host::SdlMixer> mixer;
    if (!cl.screenshot) mixer.emplace();
    // The session records itself, on a clock that follows its frames (see SessionRecorder).
    const host::Clock::TimePoint start = SessionRecording::StartClock(request);
    host::ScriptHeader startState;
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(SessionOptions{.dataDir = request.dataDir,
                                                               .sharing = &sharing,
                                                               .mixer = mixer ? &*mixer : nullptr,
                                                               .clockStart = start,
                                                               .clockFollowsSystem = !ClockStart(request),
                                                               .startState = &startState,
                                                               .desktopNotifications = !cl.screenshot,
                                                               .backend = backend.get()});
    } catch (const host::AssetError& e) {
        std::cerr << "quarro: bad asset: " << e.what() << "\n";
        return ExitBadInput;
    }
    SessionRecording recording(*session, request, start, startState, true);

    GameRun run(*session, {.autoplay = cl.autoplay,
                           .levels = cl.levels.value_or(0),
                           .endAtLevels = !cl.frames,
                           .recording = &recording.Writer()});
    host::FrameLoop loop(frameWindow, run,
                         {.frames = cl.frames,
                          .frameTime = GameSession::FrameTime,
                          .screenshot = cl.screenshot,
                          .script = request.script,
                          .paced = !cl.screenshot.has_value(),
                          .observer = &recording.Observer()});
    ApplyDisplayOptions(*session, cl);
    int code = 0;
    try {
        code = loop.Run();
    } catch (const host::InputScriptError& e) {
        std::cerr << "quarro: " << e.what() << "\n";
        return ExitBadInput;
    }
    const std::string summary = RunSummary(loop.FramesRun(), &run.Counters()).dump();
    recording.Finish(loop.FramesRun(), summary);
    if (!WriteExitFiles(*session, cl) && code == 0) code = 1;
    if (cl.frames || cl.autoplay) std::cout << summary << std::endl;
    FinishSaving(*session);
    return code;
}

}  // namespace Quarro
