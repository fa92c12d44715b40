/*
 * Turns the running game's state into one line of name=value fields. Digest reads the store, the
 * ball, the hole and the game manager afresh at each call and keeps nothing between calls.
 * Obstacles are counted in two ways that are added up: by pool for those lent out, and by a walk
 * of the scene's tree for the hand-placed.
 */
#include "game/app/game_checkpoints.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "framework/pool/pools_manager.h"
#include "game/ball/player.h"
#include "game/flow/game_manager.h"
#include "game/hole/hole.h"
#include "game/hole/i_obstacle.h"
#include "game/hole/non_poolable_obstacle.h"
#include "host/core/engine.h"
#include "host/store/prefs.h"

namespace Quarro {
namespace {

// Counts the object itself and its descendants. An inactive object ends the walk, as nothing below
// it can be active in the hierarchy.
int ActiveHandPlaced(const host::GameObject& object) {
    if (!object.ActiveInHierarchy()) return 0;
    int count = object.GetComponent<NonPoolableObstacle>() ? 1 : 0;
    for (const host::Transform* child : object.GetTransform().Children())
        count += ActiveHandPlaced(child->Object());
    return count;
}

void Append(std::string& out, const char* name, long long value) {
    out += name;
    out += '=';
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the end it returns bounds the text.
    out.append(buffer, ec == std::errc() ? end : buffer);
    out += ' ';
}

void AppendPlace(std::string& out, const char* name, float value) {
    double rounded = std::round(static_cast<double>(value) * 1000.0) / 1000.0;
    // -0.0 equals 0.0, so the assignment drops the sign: -0.0004 rounds to -0.0 and prints as
    // 0.000.
    if (rounded == 0.0) rounded = 0.0;  // no "-0.000"
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s=%.3f ", name, rounded);
    out += buffer;
}

}  // namespace

int LiveObstacles(host::Engine& engine) {
    int count = 0;
    for (const auto& [type, pool] : Tessel::Pool::PoolsManager::Pools()) {
        // The first element's type stands for the whole pool's; an empty pool adds nothing.
        if (!pool.activeElements.empty() && dynamic_cast<IObstacle*>(pool.activeElements.front()))
            count += static_cast<int>(pool.activeElements.size());
    }
    for (const host::GameObject* root : engine.Roots()) count += ActiveHandPlaced(*root);
    return count;
}

void GameCheckpoints::Digest(std::string& out) {
    out.clear();
    host::KeyValueStore& store = host::Prefs::Get();
    Append(out, "level", store.GetInt("level", 0));
    Append(out, "coins", store.GetInt("Coins", 0));
    Player* ball = Player::GetInstance();
    AppendPlace(out, "ball_z", ball ? ball->GetPositionZ() : 0.0f);
    const Hole* hole = engine_.FindComponent<Hole>();
    AppendPlace(out, "hole_x", hole ? hole->GetTransform().Position().x : 0.0f);
    Append(out, "obstacles", LiveObstacles(engine_));
    Append(out, "started", GameManager::IsGameStarted() ? 1 : 0);
    Append(out, "failed", GameManager::IsGameFailed() ? 1 : 0);
    Append(out, "succeeded", GameManager::IsGameSucceed() ? 1 : 0);
    // Append and AppendPlace each leave a space behind; this drops the last.
    out.pop_back();
}

}  // namespace Quarro
