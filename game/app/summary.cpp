/*
 * Gathers the figures of a run from the saved preferences, the ball, the hole and the current
 * engine into one JSON object whose keys keep their insertion order. It reads live objects, so it
 * is meant for the moment when the scene is still there; an absent ball, hole or engine gives
 * zero, false or an empty list instead of an error.
 */
#include "game/app/summary.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "framework/pool/pools_manager.h"
#include "framework/ui/canvas_element.h"
#include "game/app/play_counters.h"
#include "game/ball/player.h"
#include "game/flow/game_manager.h"
#include "game/hole/hole.h"
#include "host/core/engine.h"
#include "host/store/prefs.h"

namespace Quarro {

// The order of the tests decides: a game not started is "ready" whatever the other flags say, and
// a failure wins over a success.
std::string GameStateName() {
    if (!GameManager::IsGameStarted()) return "ready";
    if (GameManager::IsGameFailed()) return "failed";
    if (GameManager::IsGameSucceed()) return "succeeded";
    return "playing";
}

namespace {

// Three decimals, computed in double: 1.23456f is written as 1.235, not as the long expansion of a
// float.
double Rounded(float value) {
    return std::round(static_cast<double>(value) * 1000.0) / 1000.0;
}

}  // namespace

nlohmann::ordered_json RunSummary(int frames, const PlayCounters* counters) {
    auto& store = host::Prefs::Get();
    nlohmann::ordered_json j;
    j["frames"] = frames;
    j["level"] = store.GetInt("level", 0);
    j["coins"] = store.GetInt("Coins", 0);
    j["state"] = GameStateName();
    Player* ball = Player::GetInstance();
    j["ball_z"] = ball ? Rounded(ball->GetPositionZ()) : 0.0;
    const Hole* hole = host::Engine::HasCurrent() ? host::Engine::Current().FindComponent<Hole>() : nullptr;
    j["hole_x"] = hole ? Rounded(hole->GetTransform().Position().x) : 0.0;
    j["broken"] = ball && ball->IsBroken();
    // Without counters the three keys are left out, not written as zero.
    if (counters) {
        j["levels_completed"] = counters->LevelsCompleted();
        j["failures"] = counters->Failures();
        j["obstacles_swallowed"] = counters->ObstaclesSwallowed();
    }
    nlohmann::ordered_json screens = nlohmann::ordered_json::array();
    if (host::Engine::HasCurrent()) {
        for (const auto* screen : host::Engine::Current().FindComponents<Tessel::UI::CanvasElement>())
            screens.push_back(screen->Object().Name());
    }
    j["screens"] = screens;
    nlohmann::ordered_json pools = nlohmann::ordered_json::object();
    for (const auto& [name, size] : Tessel::Pool::PoolsManager::PoolSizes()) pools[name] = size;
    j["pool_sizes"] = pools;
    return j;
}

}  // namespace Quarro
