/*
 * Plays the game without a window from start to exit code. The command line is first turned into a
 * clock, a number of levels and a number of frames; the session, an optional recording and the run
 * are then built on one another and driven by an unpaced frame loop. Afterwards the exit files,
 * the recording's end, the summary and the save follow in that order, and the failures found there
 * decide the code.
 */
#include <algorithm>
#include <iostream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "game/app/game_run.h"
#include "game/app/game_session.h"
#include "game/app/run_outputs.h"
#include "game/app/runners.h"
#include "game/app/session_recording.h"
#include "game/app/summary.h"
#include "host/app/frame_loop.h"
#include "host/core/asset_error.h"
#include "host/platform/local_time.h"

namespace Quarro {
namespace {

constexpr int DefaultFrames = 600;

// How many completed levels end an autoplay run: --levels, or one when no frame count is given
// either; 0 means the run lasts its frames.
int LevelsToPlay(const host::CommandLine& cl) {
    if (!cl.autoplay) return 0;
    // Wins over a frame count: with 3 levels and 900 frames the answer is 3, and the run fails if
    // fewer than 3 are completed within those 900.
    if (cl.levels) return *cl.levels;
    return cl.frames ? 0 : 1;
}

}  // namespace

int AutoplayFrameBudget(int levels) {
    // Multiplied as long long, so a large level count cannot overflow int before the result is
    // capped at int's maximum.
    const long long budget = static_cast<long long>(levels) * AutoplayFramesPerLevel;
    return static_cast<int>(std::min<long long>(budget, std::numeric_limits<int>::max()));
}

// An explicit clock comes before the script's need for one. With neither, the empty result leaves
// the session on the system's clock.
std::optional<host::Clock::TimePoint> ClockStart(const RunRequest& request) {
    if (request.commandLine.clock) return host::ParseLocalDateTime(*request.commandLine.clock);
    if (request.script && request.script->HasClockLines()) return std::chrono::system_clock::now();
    return std::nullopt;
}

int RunHeadless(const RunRequest& request) {
    const host::CommandLine& cl = request.commandLine;
    // With --record the run is on a clock of its own from the start, as its replay will be.
    const bool recorded = cl.record.has_value();
    // Filled while the session is constructed, and then handed to the recording.
    host::ScriptHeader startState;
    const std::optional<host::Clock::TimePoint> start =
        recorded ? std::optional(SessionRecording::StartClock(request)) : ClockStart(request);
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(SessionOptions{
            .dataDir = request.dataDir, .clockStart = start, .startState = recorded ? &startState : nullptr});
    } catch (const host::AssetError& e) {
        std::cerr << "quarro: bad asset: " << e.what() << "\n";
        return ExitBadInput;
    }
    // A folder that took the probe but not the save file (full before the start): nothing would be kept.
    if (session->Store().State() == host::SaveState::NotKept) {
        std::cerr << "quarro: cannot save in the data folder " << request.dataDir.string()
                  << ": the save file cannot be made there\n";
        return ExitBadInput;
    }
    std::optional<SessionRecording> recording;
    // The start is set here without a check: a recorded run took it from StartClock, not from
    // ClockStart, which may return none.
    if (recorded) recording.emplace(*session, request, *start, startState, false);
    const int levels = LevelsToPlay(cl);
    // An explicit count wins. Otherwise autoplay with 2 levels gets twice AutoplayFramesPerLevel
    // as its upper limit, and a run without levels gets 600 frames.
    const int frames = cl.frames.value_or(levels > 0 ? AutoplayFrameBudget(levels) : DefaultFrames);
    GameRun run(*session, {.autoplay = cl.autoplay,
                           .levels = levels,
                           .endAtLevels = !cl.frames,
                           .recording = recording ? &recording->Writer() : nullptr});
    host::HeadlessWindow window;
    host::FrameLoop loop(window, run,
                         {.frames = frames,
                          .frameTime = GameSession::FrameTime,
                          .script = request.script,
                          .paced = false,
                          .leaveAtEnd = false,
                          .observer = recording ? &recording->Observer() : nullptr});
    ApplyDisplayOptions(*session, cl);
    try {
        loop.Run();
    } catch (const host::InputScriptError& e) {
        std::cerr << "quarro: " << e.what() << "\n";
        return ExitBadInput;
    }
    // A failure here is only remembered, so that the summary is still printed and the save still
    // finished before the code is returned.
    const bool filesWritten = WriteExitFiles(*session, cl);
    const std::string summary = RunSummary(loop.FramesRun(), &run.Counters()).dump();
    if (recording) recording->Finish(loop.FramesRun(), summary);
    std::cout << summary << std::endl;
    if (!FinishSaving(*session)) return 1;
    if (!filesWritten) return 1;
    // Without autoplay, or with a frame count and no level count, levels is 0 and this cannot fail
    // the run.
    if (run.Counters().LevelsCompleted() < levels) {
        std::cerr << "quarro: autoplay completed " << run.Counters().LevelsCompleted() << " of " << levels
                  << " levels in " << loop.FramesRun() << " frames\n";
        return 1;
    }
    return 0;
}

}  // namespace Quarro
