#include "game/app/summary.h"

#include "game/flow/game_manager.h"
#include "host/store/prefs.h"

namespace Quarro {

std::string GameStateName() {
    if (!GameManager::IsGameStarted()) return "ready";
    if (GameManager::IsGameFailed()) return "failed";
    if (GameManager::IsGameSucceed()) return "succeeded";
    return "playing";
}

nlohmann::ordered_json RunSummary(int frames) {
    auto& store = host::Prefs::Get();
    nlohmann::ordered_json j;
    j["frames"] = frames;
    j["level"] = store.GetInt("level", 0);
    j["coins"] = store.GetInt("Coins", 0);
    j["state"] = GameStateName();
    return j;
}

}  // namespace Quarro
