// --replay: a recorded session played again with its recorded seed, clock, save file, frame times and
// input. Each checkpoint of the recording is compared as the replay reaches it, and at the end the
// summary; the first difference ends the replay with ExitReplayDeparted.
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "game/app/game_checkpoints.h"
#include "game/app/game_run.h"
#include "game/app/game_session.h"
#include "game/app/replay_data_folder.h"
#include "game/app/run_outputs.h"
#include "game/app/runners.h"
#include "game/app/summary.h"
#include "host/app/asset_fingerprint.h"
#include "host/app/frame_loop.h"
#include "host/app/replay_checker.h"
#include "host/app/sdl_frame_window.h"
#include "host/app/window.h"
#include "host/audio/sdl_mixer.h"
#include "host/core/asset_error.h"
#include "host/core/random.h"
#include "host/platform/desktop_sharing.h"
#include "host/platform/local_time.h"
#include "host/render/gl_backend.h"

namespace Quarro {
namespace {

// Why the recording is not this program's to replay; nothing when it is.
std::optional<std::string> Mismatch(const host::ScriptHeader& header,
                                    const std::filesystem::path& assetRoot) {
    // The cheap version test comes first, so the assets are fingerprinted only when the versions
    // agree.
    const std::string_view version = host::CommandLine::ProgramVersion();
    if (!header.version) return "it names no version (a recording starts with a \"version\" line)";
    if (*header.version != version)
        return "it was recorded by quarro " + *header.version + ", this is quarro " + std::string(version);
    const std::string assets = host::AssetFingerprint(assetRoot);
    if (!header.assets || *header.assets != assets)
        return "it was recorded with other assets (" + header.assets.value_or("none named") + ", these are " +
               assets + ")";
    return std::nullopt;
}

// The frames the recording ran: its end line, else one past its last event.
int RecordedFrames(const host::InputScript& recording) {
    // Frames count from 0: with no end line and a last event at frame 41, the recording ran 42
    // frames. A recording with no events gives 0.
    if (const std::optional<int> end = recording.EndFrame()) return *end;
    return recording.Events().empty() ? 0 : recording.Events().back().frame + 1;
}

// The surface the recording starts on, for the window of a windowed replay.
std::pair<int, int> RecordedScreen(const host::InputScript& recording) {
    // Only frame 0 is searched, and the first Screen event there wins; without one the default
    // size is used.
    for (const host::ScriptEvent& e : recording.EventsAt(0)) {
        if (e.kind == host::ScriptEvent::Kind::Screen)
            return {static_cast<int>(e.value.x), static_cast<int>(e.value.y)};
    }
    return {host::ScreenSize::DefaultWidth, host::ScreenSize::DefaultHeight};
}

// The summary as name=value words, for the checker's comparison.
std::string SummaryDigest(const nlohmann::ordered_json& summary) {
    std::string out;
    // dump() keeps JSON quoting, so {"frames":600,"state":"playing"} becomes frames=600
    // state="playing" with a space after each pair. Text and numbers therefore stay distinct, and
    // the pairs keep the order of the JSON.
    for (const auto& [name, value] : summary.items()) out += name + "=" + value.dump() + " ";
    return out;
}

// What a replay in a window needs besides the game; nothing headless.
struct Screen {
    // Members are destroyed in reverse order, so the window must stay first: the frame window
    // refers to it, and the backend was created after it.
    std::optional<host::Window> window;
    std::unique_ptr<host::RenderBackend> backend;
    std::optional<host::DesktopSharing> sharing;
    std::optional<host::SdlFrameWindow> frameWindow;
    std::optional<host::SdlMixer> mixer;
};

}  // namespace

int RunReplay(const host::CommandLine& cl, const std::filesystem::path& assetRoot) {
    std::optional<host::InputScript> recording;
    try {
        recording = host::InputScript::Load(*cl.replay);
    } catch (const host::InputScriptError& e) {
        std::cerr << "quarro: " << e.what() << "\n";
        return ExitBadInput;
    }
    const host::ScriptHeader& header = recording->Header();
    if (const std::optional<std::string> mismatch = Mismatch(header, assetRoot)) {
        // Without --replay-anyway a mismatch ends the run here, before any folder or window is
        // made. With it the same text becomes a warning, and later differences still count as
        // departures.
        if (!cl.replayAnyway) {
            std::cerr << "quarro: " << cl.replay->string() << ": " << *mismatch
                      << "; give --replay-anyway to replay it all the same\n";
            return ExitBadInput;
        }
        std::cerr << "quarro: warning: replay: " << cl.replay->string() << ": " << *mismatch << "\n";
    }
    // Declared before the screen and the session so that it is destroyed after both; they are
    // given its path and must not outlive the folder.
    std::optional<ReplayDataFolder> folder;
    try {
        folder.emplace(header);
    } catch (const std::exception& e) {
        std::cerr << "quarro: " << e.what() << "\n";
        return 1;
    }
    // The seed is set before the session is constructed, so random numbers drawn while the game
    // loads already follow the recorded sequence.
    if (header.seed) host::RandomSeed::Set(*header.seed);
    const host::Clock::TimePoint clockStart =
        header.clock ? *host::ParseLocalDateTime(*header.clock) : std::chrono::system_clock::now();
    const int recordedFrames = RecordedFrames(*recording);
    // --frames can shorten a replay but not lengthen it: of 600 recorded frames, 200 asked for
    // gives 200 and 900 gives 600.
    const int frames = cl.frames ? std::min(*cl.frames, recordedFrames) : recordedFrames;

    // Must outlive the session, which receives raw pointers to the sharing, mixer and backend held
    // here. In a headless replay it stays empty and those options keep their defaults.
    Screen screen;
    SessionOptions options{.dataDir = folder->Path(), .clockStart = clockStart};
    if (!cl.headless) {
        // The window keeps the size it opens at; a headless replay follows the recording's.
        for (const host::ScriptEvent& e : recording->Events()) {
            // A Screen event at frame 0 is the opening size, not a change, so it is skipped. The
            // loop stops after the first real change, giving one warning however many follow.
            if (e.kind != host::ScriptEvent::Kind::Screen || e.frame == 0) continue;
            std::cerr << "quarro: warning: replay: the recorded window changed its size at frame " << e.frame
                      << "; this window keeps its own: replay it with --headless to follow it\n";
            break;
        }
        try {
            host::WindowOptions windowOptions{.offscreenFallback = cl.screenshot.has_value()};
            // --window takes precedence over the recorded size.
            std::tie(windowOptions.width, windowOptions.height) =
                cl.window.value_or(RecordedScreen(*recording));
            screen.window.emplace(windowOptions);
        } catch (const host::WindowError& e) {
            std::cerr << "quarro: " << e.what() << "\nquarro: to replay without a window, use --headless\n";
            return 1;
        }
        screen.backend = host::CreateGlRenderBackend({}, screen.window->MsaaSamples());
        screen.frameWindow.emplace(*screen.window);
        screen.sharing.emplace(folder->Path());
        // The callback holds a reference to the local screen, so it is valid only until this
        // function returns.
        screen.sharing->SetCapture([&screen](const std::filesystem::path& file, std::string& error) {
            return screen.frameWindow->Capture(file, error);
        });
        // A screenshot run gets no mixer, and the session is then handed a null pointer.
        if (!cl.screenshot) screen.mixer.emplace();
        options.sharing = &*screen.sharing;
        options.mixer = screen.mixer ? &*screen.mixer : nullptr;
        options.backend = screen.backend.get();
    }
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(options);
    } catch (const host::AssetError& e) {
        std::cerr << "quarro: bad asset: " << e.what() << "\n";
        return ExitBadInput;
    }

    GameRun run(*session, {});
    GameCheckpoints checkpoints(session->Engine());
    host::ReplayChecker checker(*recording, checkpoints);
    // Made even for a windowed replay, so that the reference below always has an object that lives
    // as long as the loop.
    host::HeadlessWindow headlessWindow;
    host::FrameWindow& window =
        screen.frameWindow ? static_cast<host::FrameWindow&>(*screen.frameWindow) : headlessWindow;
    host::FrameLoop loop(window, run,
                         {.frames = frames,
                          .frameTime = GameSession::FrameTime,
                          .screenshot = cl.screenshot,
                          .script = &*recording,
                          .paced = !cl.headless && !cl.screenshot,
                          .leaveAtEnd = false,
                          .observer = &checker});
    // Applied before the loop starts, so the overlay is already switched on for the first frame.
    ApplyDisplayOptions(*session, cl);
    int code = 0;
    std::string departure;
    try {
        code = loop.Run();
        departure = checker.Departure();
        // Events after the last frame are played only when the replay agreed so far and ran the
        // full recorded length. A run cut short by --frames or a closed window has not reached
        // them.
        if (departure.empty() && loop.FramesRun() == recordedFrames) loop.PlayEventsAfterLastFrame();
    } catch (const host::InputScriptError& e) {
        // A click on a button the replay does not show: the game went another way.
        departure = std::string(e.what()) + " (the replay departs from the recording)";
    }
    // A departure still finishes the saving, but prints no summary and writes no exit files.
    if (!departure.empty()) {
        std::cerr << "quarro: " << departure << "\n";
        FinishSaving(*session);
        return ExitReplayDeparted;
    }
    // The summary is built once and used twice: printed on stdout and compared with the recorded
    // one below.
    const nlohmann::ordered_json summary = RunSummary(loop.FramesRun(), &run.Counters());
    const bool filesWritten = WriteExitFiles(*session, cl);
    std::cout << summary.dump() << std::endl;
    FinishSaving(*session);
    // The loop's own exit code outranks a failed exit file, and either one returns before the
    // final comparison.
    if (code != 0) return code;
    if (!filesWritten) return 1;
    // The recorded session's summary closes its recording: the replay's end must be the same.
    for (const host::ScriptEvent& e : recording->EventsAt(recordedFrames)) {
        // A shortened replay ends in a different state from the recording, so its summary is not
        // compared.
        if (e.kind != host::ScriptEvent::Kind::End || loop.FramesRun() != recordedFrames) continue;
        // With exceptions off, malformed text yields a discarded value that is not an object, and
        // the raw text is compared instead. A valid object goes through the same digest as the new
        // summary, so JSON spacing makes no difference.
        const auto recorded = nlohmann::ordered_json::parse(e.target, nullptr, false);
        const std::string differences = host::ReplayChecker::Differences(
            recorded.is_object() ? SummaryDigest(recorded) : e.target, SummaryDigest(summary));
        if (differences.empty()) continue;
        std::cerr << "quarro: "
                  << recording->Where(e, "the replay departs from the recording at its end: " + differences)
                  << "\n";
        return ExitReplayDeparted;
    }
    return 0;
}

}  // namespace Quarro
