#include "game/flow/levels_manager.h"

#include <limits>
#include <string>

#include "framework/core/base.h"
#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/store/prefs.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

LevelsManager::State& LevelsManager::Current() {
    return host::Engine::Current().State<State>();
}

void LevelsManager::Awake() {
    subscriptions_.Add(Events::GamePreReset, Bind<&LevelsManager::OnGamePreReset>(this));
    subscriptions_.Add(Events::LevelFinished, Bind<&LevelsManager::OnLevelFinished>(this));
}

float LevelsManager::GetLevelProgress() {
    // A scene without a ball (or one being torn down) shows no progress rather than failing.
    Tessel::Core::Base* ball = Current().ball;
    if (!ball) return 0.0f;
    return ball->GetPositionZ() / static_cast<float>(GetLevelLength());
}

int LevelsManager::GetLevelsCount() {
    const LevelPlanner* planner = Current().planner;
    return planner ? planner->GetLevelsCount() : 0;
}

void LevelsManager::OnGamePreReset() {
    State& level = Current();
    const int stored = host::Prefs::Get().GetInt(levelIndexKey, 0);
    // The counter only ever grows from 0: a negative one is damage, and as an index it would address
    // no level at all, failing every frame that asks for the level's length.
    if (stored < 0) {
        host::Log::Error("levels", std::string("stored \"") + levelIndexKey + "\" = " +
                                       std::to_string(stored) + " is negative; playing from the first level");
        level.currentLevelIndex = 0;
    } else {
        level.currentLevelIndex = stored;
    }
    level.plan = level.planner ? level.planner->PlanCurrentLevel() : LevelPlan{};
}

void LevelsManager::OnLevelFinished() {
    // At the top of the integer range the counter restarts from its index, which plays on the same way.
    const int counter = Current().currentLevelIndex;
    const int next = counter == std::numeric_limits<int>::max() ? GetCurrentLevelIndex() + 1 : counter + 1;
    host::Prefs::Get().SetInt(levelIndexKey, next);
}

}  // namespace Quarro
