/*
 * Picks the obstacle groups of the current level: an index below AuthoredLevels selects that
 * level's own list, a later one the random composition.
 */
#include "game/generation/level_catalogue.h"

#include "game/flow/levels_manager.h"
#include "game/generation/generation_manager.h"
#include "game/generation/random_generator.h"

namespace Quarro {

const LevelCatalogue& LevelCatalogue::Get() {
    static const LevelCatalogue catalogue;
    return catalogue;
}

const std::vector<const host::Template*>& LevelCatalogue::GetCurrentLevelGroups() {
    const int index = LevelsManager::GetCurrentLevelIndex();
    if (index < LevelsManager::AuthoredLevels) {
        // at() throws std::out_of_range when the scene authors fewer levels than AuthoredLevels,
        // instead of reading past the list.
        return GenerationManager::GetLevels().at(static_cast<std::size_t>(index)).obstaclesTemplates;
    }
    return RandomGenerator::GetRandomLevelInfo();
}

LevelPlan LevelCatalogue::PlanCurrentLevel() const {
    const int groups = static_cast<int>(GetCurrentLevelGroups().size());
    // Groups stand at start, start + spacing and so on, so the length ends one spacing past the
    // last.
    return {.groupCount = groups,
            .length = GenerationManager::GetStartObstaclePosition() +
                      groups * GenerationManager::GetDistanceBetweenObstacles()};
}

int LevelCatalogue::GetLevelsCount() const {
    return static_cast<int>(GenerationManager::GetLevels().size());
}

}  // namespace Quarro
