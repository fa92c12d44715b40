#include <algorithm>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>

#include "game/app/autoplay_bot.h"
#include "game/app/game_session.h"
#include "game/app/play_counters.h"
#include "game/app/run_outputs.h"
#include "game/app/runners.h"
#include "game/app/summary.h"
#include "game/app/template_check.h"
#include "host/app/script_player.h"
#include "host/core/asset_error.h"

namespace Quarro {
namespace {

constexpr int DefaultFrames = 600;

// How many completed levels end an autoplay run: --levels, or one when no frame count is given
// either; 0 means the run lasts its frames.
int LevelsToPlay(const host::CommandLine& cl) {
    if (!cl.autoplay) return 0;
    if (cl.levels) return *cl.levels;
    return cl.frames ? 0 : 1;
}

}  // namespace

int AutoplayFrameBudget(int levels) {
    const long long budget = static_cast<long long>(levels) * AutoplayFramesPerLevel;
    return static_cast<int>(std::min<long long>(budget, std::numeric_limits<int>::max()));
}

int RunHeadless(const RunRequest& request) {
    const host::CommandLine& cl = request.commandLine;
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(SessionOptions{.dataDir = request.dataDir});
    } catch (const host::AssetError& e) {
        std::cerr << "quarro: bad asset: " << e.what() << "\n";
        return ExitBadInput;
    }
    PlayCounters counters;
    std::optional<AutoplayBot> bot;
    if (cl.autoplay) bot.emplace();
    const int levels = LevelsToPlay(cl);
    const int frames = cl.frames.value_or(levels > 0 ? AutoplayFrameBudget(levels) : DefaultFrames);

    ApplyDisplayOptions(*session, cl);
    std::optional<host::ScriptPlayer> player;
    if (request.script) player.emplace(*request.script);
    int frame = 0;
    for (; frame < frames; ++frame) {
        // With a frame count as well, the run goes on after the bot's last level without the bot.
        const bool levelsDone = levels > 0 && counters.LevelsCompleted() >= levels;
        if (levelsDone && !cl.frames) break;
        try {
            if (player) player->Apply(session->Engine(), frame);
        } catch (const host::InputScriptError& e) {
            std::cerr << "quarro: " << e.what() << "\n";
            return ExitBadInput;
        }
        if (bot && !levelsDone) bot->Play(session->Engine());
        session->Frame();
    }
    const bool filesWritten = WriteExitFiles(*session, cl);
    std::cout << RunSummary(frame, &counters).dump() << std::endl;
    if (!filesWritten) return 1;
    if (levels > 0 && counters.LevelsCompleted() < levels) {
        std::cerr << "quarro: autoplay completed " << counters.LevelsCompleted() << " of " << levels
                  << " levels in " << frame << " frames\n";
        return 1;
    }
    return 0;
}

}  // namespace Quarro
