#include "game/flow/levels_manager.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/ball/player.h"
#include "game/generation/generation_manager.h"
#include "game/generation/random_generator.h"
#include "host/store/prefs.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void LevelsManager::Awake() {
    Events::GamePreReset + Bind<&LevelsManager::OnGamePreReset>(this);
    Events::LevelFinished + Bind<&LevelsManager::OnLevelFinished>(this);
}

void LevelsManager::OnDestroy() {
    Events::GamePreReset - Bind<&LevelsManager::OnGamePreReset>(this);
    Events::LevelFinished - Bind<&LevelsManager::OnLevelFinished>(this);
}

int LevelsManager::GetGroupCount() {
    const int index = GetCurrentLevelIndex();
    if (index < AuthoredLevels) {
        return static_cast<int>(GenerationManager::GetLevels().at(static_cast<std::size_t>(index)).obstaclesTemplates.size());
    }
    return static_cast<int>(RandomGenerator::GetRandomLevelInfo().size());
}

int LevelsManager::GetLevelLength() {
    return GenerationManager::GetStartObstaclePosition() + GetGroupCount() * GenerationManager::GetDistanceBetweenObstacles();
}

float LevelsManager::GetLevelProgress() {
    return Player::GetInstance()->GetPositionZ() / static_cast<float>(GetLevelLength());
}

int LevelsManager::GetLevelsCount() { return static_cast<int>(GenerationManager::GetLevels().size()); }

void LevelsManager::OnGamePreReset() { currentLevelIndex = host::Prefs::Get().GetInt(levelIndexKey, 0); }

void LevelsManager::OnLevelFinished() { host::Prefs::Get().SetInt(levelIndexKey, currentLevelIndex + 1); }

}  // namespace Quarro
