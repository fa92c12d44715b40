// The page's program: the desktop program's command line and game, with the browser driving the frames.
// The page (web/shell.html) turns the address's query into the arguments. A blocking loop cannot run in
// a page, so the run's parts live here between the browser's frame callbacks and each callback runs the
// frame loop's Step; what a run sets up and prints at its end follows the desktop runners
// (game/app/headless_runner.cpp and windowed_runner.cpp).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "framework/events/i_event.h"
#include "framework/events/trace_line.h"
#include "game/app/game_run.h"
#include "game/app/game_session.h"
#include "game/app/run_outputs.h"
#include "game/app/runners.h"
#include "game/app/session_recording.h"
#include "game/app/summary.h"
#include "host/app/command_line.h"
#include "host/app/frame_loop.h"
#include "host/app/input_script.h"
#include "host/app/sdl_frame_window.h"
#include "host/app/web_page.h"
#include "host/app/window.h"
#include "host/audio/sdl_mixer.h"
#include "host/core/asset_error.h"
#include "host/core/asset_root.h"
#include "host/core/deferred_writes.h"
#include "host/core/random.h"
#include "host/core/resources.h"
#include "host/platform/data_dir.h"
#include "host/platform/platform_trace.h"
#include "host/platform/web_date_time_culture.h"
#include "host/platform/web_sharing.h"
#include "host/render/gl_backend.h"

namespace Quarro {
namespace {

// Where the page's bundle puts the assets, and the data folder the page keeps in browser storage.
constexpr const char* kAssets = "/assets";
constexpr const char* kDataDir = "/data";
constexpr int DefaultFrames = 600;
// A headless run plays frames for this long per callback, then lets the page breathe.
constexpr double kHeadlessSliceMs = 25.0;

void PrintTraceLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

void PrintTrace(const Tessel::IEvent& event, std::string_view payload) {
    PrintTraceLine(Tessel::TraceLine(event, payload));
}

int LevelsToPlay(const host::CommandLine& cl) {
    if (!cl.autoplay) return 0;
    if (cl.levels) return *cl.levels;
    return cl.frames ? 0 : 1;
}

void Exit(int code);

class WebRun {
  public:
    // Parses and sets up; an exit code when the run is over before its first frame.
    std::optional<int> Start(int argc, char** argv);
    // One browser callback's frames; false once the run is over.
    bool Callback();
    // The run's end: what the desktop prints and writes after its frames. Returns the exit code.
    int Finish();
    // The page is hidden or left: the game hears it at once, and the data folder is saved.
    void Hidden();
    bool Headless() const { return cl_.headless; }

  private:
    std::optional<int> StartHeadless();
    std::optional<int> StartWindowed();
    bool RunSteps();
    void AfterFrames();

    host::CommandLine cl_;
    std::optional<host::InputScript> script_;
    std::optional<host::Window> window_;
    std::unique_ptr<host::RenderBackend> backend_;
    std::optional<host::WebSharing> sharing_;
    std::optional<host::SdlMixer> mixer_;
    std::optional<host::SdlFrameWindow> frameWindow_;
    host::HeadlessWindow headlessWindow_;
    std::unique_ptr<GameSession> session_;
    std::optional<SessionRecording> recording_;
    std::optional<GameRun> run_;
    std::optional<host::FrameLoop> loop_;
    std::optional<std::uint64_t> seed_;
    std::filesystem::path assetRoot_;
    int levels_ = 0;
    int exitCode_ = 0;
};

std::optional<int> WebRun::Start(int argc, char** argv) {
    try {
        cl_ = host::CommandLine::Parse(argc, argv);
        if (cl_.help || cl_.version) {
            std::cout << (cl_.help ? host::CommandLine::Help() : host::CommandLine::Version()) << std::flush;
            return 0;
        }
        if (cl_.input) script_ = host::InputScript::Load(*cl_.input);
    } catch (const std::exception& e) {
        std::cerr << "quarro: " << e.what() << "\n" << host::CommandLine::Usage() << std::flush;
        return ExitBadInput;
    }
    setenv(host::AssetRoot::EnvironmentVariable, kAssets, 0);
    const host::AssetRootSearch assets = host::AssetRoot::Find(GameSession::MainScene);
    if (!assets.root) {
        std::cerr << "quarro: " << assets.Failure() << std::endl;
        return ExitBadInput;
    }
    host::Resources::SetRoot(*assets.root);
    // Dates in the browser's language: the environment a page has.
    if (auto culture = host::BrowserDateTimeCulture()) host::DateTimeCulture::SetCurrent(std::move(*culture));
    assetRoot_ = *assets.root;
    // A windowed page records its session, with a seed the host picks and records.
    seed_ = cl_.seed;
    if (!seed_ && !cl_.headless) seed_ = host::RandomSeed::Pick();
    if (seed_) host::RandomSeed::Set(*seed_);
    if (cl_.trace) {
        Tessel::IEvent::SetTraceSink(&PrintTrace);
        host::SetPlatformTraceSink(&PrintTraceLine);
    }
    // The page's one data folder, whatever the query says: it is the one kept in browser storage.
    cl_.dataDir = kDataDir;
    try {
        return cl_.headless ? StartHeadless() : StartWindowed();
    } catch (const host::AssetError& e) {
        std::cerr << "quarro: bad asset: " << e.what() << std::endl;
        return ExitBadInput;
    }
}

std::optional<int> WebRun::StartHeadless() {
    const RunRequest request{cl_, script_ ? &*script_ : nullptr, host::ResolveDataDir(cl_.dataDir), seed_,
                             assetRoot_};
    session_ = std::make_unique<GameSession>(
        SessionOptions{.dataDir = request.dataDir, .clockStart = ClockStart(request)});
    levels_ = LevelsToPlay(cl_);
    const int frames = cl_.frames.value_or(levels_ > 0 ? AutoplayFrameBudget(levels_) : DefaultFrames);
    run_.emplace(*session_,
                 GameRunOptions{.autoplay = cl_.autoplay, .levels = levels_, .endAtLevels = !cl_.frames});
    loop_.emplace(headlessWindow_, *run_,
                  host::FrameLoopOptions{.frames = frames,
                                         .frameTime = GameSession::FrameTime,
                                         .script = request.script,
                                         .paced = false,
                                         .leaveAtEnd = false});
    ApplyDisplayOptions(*session_, cl_);
    return std::nullopt;
}

std::optional<int> WebRun::StartWindowed() {
    const RunRequest request{cl_, script_ ? &*script_ : nullptr, host::ResolveDataDir(cl_.dataDir), seed_,
                             assetRoot_};
    try {
        host::WindowOptions options;
        if (cl_.window) std::tie(options.width, options.height) = *cl_.window;
        window_.emplace(options);
    } catch (const host::WindowError& e) {
        std::cerr << "quarro: " << e.what() << "\nquarro: to play without WebGL 2, use headless" << std::endl;
        return 1;
    }
    backend_ = host::CreateGlRenderBackend();
    frameWindow_.emplace(*window_, backend_.get());
    sharing_.emplace(request.dataDir);
    sharing_->SetCapture([this](const std::filesystem::path& file, std::string& error) {
        return frameWindow_->Capture(file, error);
    });
    if (!cl_.screenshot) mixer_.emplace();
    // The session records itself in the page's data folder, on a clock that follows its frames.
    const host::Clock::TimePoint start = SessionRecording::StartClock(request);
    host::ScriptHeader startState;
    session_ = std::make_unique<GameSession>(SessionOptions{.dataDir = request.dataDir,
                                                            .sharing = &*sharing_,
                                                            .mixer = mixer_ ? &*mixer_ : nullptr,
                                                            .clockStart = start,
                                                            .clockFollowsSystem = !ClockStart(request),
                                                            .startState = &startState,
                                                            .desktopNotifications = !cl_.screenshot,
                                                            .backend = backend_.get()});
    recording_.emplace(*session_, request, start, startState, true);
    run_.emplace(*session_, GameRunOptions{.autoplay = cl_.autoplay,
                                           .levels = cl_.levels.value_or(0),
                                           .endAtLevels = !cl_.frames,
                                           .recording = &recording_->Writer()});
    loop_.emplace(*frameWindow_, *run_,
                  host::FrameLoopOptions{.frames = cl_.frames,
                                         .frameTime = GameSession::FrameTime,
                                         .screenshot = cl_.screenshot,
                                         .script = request.script,
                                         .paced = true,
                                         .observer = &recording_->Observer()});
    ApplyDisplayOptions(*session_, cl_);
    return std::nullopt;
}

bool WebRun::RunSteps() {
    try {
        if (cl_.headless) {
            const double until = emscripten_get_now() + kHeadlessSliceMs;
            do {
                if (!loop_->Step()) return false;
            } while (emscripten_get_now() < until);
            return true;
        }
        // The loop runs a frame only once one is due: a display faster than the game's frame rate, or
        // a still screen, calls more often than the game runs frames.
        return loop_->Step();
    } catch (const host::InputScriptError& e) {
        std::cerr << "quarro: " << e.what() << std::endl;
        exitCode_ = ExitBadInput;
        return false;
    }
}

void WebRun::AfterFrames() {
    // The writers' work of the frames just run, then the page's view of them.
    if (host::DeferredWrites::RunAll()) host::WebPage::DataChanged();
    host::WebPage::FramesRun(loop_->FramesRun(), mixer_ ? mixer_->ClipsStarted() : 0, loop_->FullRateFrames(),
                             loop_->FullRateSeconds());
}

bool WebRun::Callback() {
    const bool more = RunSteps();
    AfterFrames();
    return more;
}

int WebRun::Finish() {
    const int loopCode = loop_->Finish();
    if (exitCode_ == 0) exitCode_ = loopCode;
    if (exitCode_ != ExitBadInput) {
        const std::string summary = RunSummary(loop_->FramesRun(), &run_->Counters()).dump();
        if (recording_) recording_->Finish(loop_->FramesRun(), summary);
        const bool filesWritten = WriteExitFiles(*session_, cl_);
        if (cl_.headless || cl_.frames || cl_.autoplay) std::cout << summary << std::endl;
        if (!filesWritten && exitCode_ == 0) exitCode_ = 1;
        if (cl_.headless && run_->Counters().LevelsCompleted() < levels_) {
            std::cerr << "quarro: autoplay completed " << run_->Counters().LevelsCompleted() << " of "
                      << levels_ << " levels in " << loop_->FramesRun() << " frames" << std::endl;
            if (exitCode_ == 0) exitCode_ = 1;
        }
    }
    // The session writes everything it holds as it closes.
    loop_.reset();
    run_.reset();
    recording_.reset();
    session_.reset();
    host::DeferredWrites::RunAll();
    host::SetPlatformTraceSink(nullptr);
    Tessel::IEvent::SetTraceSink(nullptr);
    return exitCode_;
}

void WebRun::Hidden() {
    // The window already knows it is hidden (SDL heard the page first): one step delivers the pause.
    if (loop_ && window_ && window_->Suspended()) {
        try {
            loop_->Step();
        } catch (const host::InputScriptError&) {
            // The next frame callback meets it again and ends the run.
        }
    }
    host::DeferredWrites::RunAll();
    host::WebPage::SaveNow(nullptr, 0);
}

WebRun* theRun = nullptr;

void Tick(void*) {
    if (theRun->Callback()) return;
    emscripten_cancel_main_loop();
    Exit(theRun->Finish());
}

void ExitNow(int code) {
    emscripten_force_exit(code);
}

// The page learns the exit code once the data folder is in browser storage.
void Exit(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    host::WebPage::SaveNow(&ExitNow, code);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden && theRun) theRun->Hidden();
    return EM_FALSE;
}

}  // namespace
}  // namespace Quarro

// Called by the page on "pagehide".
extern "C" EMSCRIPTEN_KEEPALIVE void quarro_page_hidden() {
    if (Quarro::theRun) Quarro::theRun->Hidden();
}

int main(int argc, char** argv) {
    // Lives as long as the page: the browser calls into it after main has returned.
    Quarro::theRun = new Quarro::WebRun();
    if (const std::optional<int> code = Quarro::theRun->Start(argc, argv)) {
        Quarro::Exit(*code);
        return *code;
    }
    // Registered after SDL's own, so that the window has heard of it first.
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, &Quarro::OnVisibility);
    emscripten_set_main_loop_arg(&Quarro::Tick, nullptr, 0, 0);
    // Headless frames are not drawn: as many callbacks as the page allows, not one per display refresh.
    if (Quarro::theRun->Headless()) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
