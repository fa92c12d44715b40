#include <iostream>
#include <memory>
#include <optional>

#include "game/app/game_session.h"
#include "game/app/runners.h"
#include "game/app/summary.h"
#include "host/app/script_player.h"
#include "host/core/asset_error.h"

namespace Quarro {

int RunHeadless(const RunRequest& request) {
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(SessionOptions{.dataDir = request.dataDir});
    } catch (const host::AssetError& e) {
        std::cerr << "quarro: bad asset: " << e.what() << "\n";
        return ExitBadInput;
    }
    const int frames = request.commandLine.frames.value_or(600);
    std::optional<host::ScriptPlayer> player;
    if (request.script) player.emplace(*request.script);
    for (int frame = 0; frame < frames; ++frame) {
        if (player) player->Apply(session->Engine(), frame);
        session->Frame();
    }
    std::cout << RunSummary(frames).dump() << std::endl;
    return 0;
}

}  // namespace Quarro
