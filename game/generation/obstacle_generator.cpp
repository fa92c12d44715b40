/*
 * Places the level's groups along the road one at a time, paced by the ball's progress.
 * GamePostReset loads the current level's list, rewinds the counters and places the first group;
 * Update then places another each time the ball has covered one spacing since the last placement.
 */
#include "game/generation/obstacle_generator.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/ball/player.h"
#include "game/generation/generation_manager.h"
#include "game/generation/group_reset.h"
#include "game/generation/level_catalogue.h"
#include "game/generation/obstacles_holder.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void ObstacleGenerator::Awake() {
    subscriptions_.Add(Events::GamePostReset, Bind<&ObstacleGenerator::OnGamePostReset>(this));
}

void ObstacleGenerator::OnGamePostReset() {
    // Copied, so the list that generationIndex walks stays the same until the next reset.
    currentLevelObstaclesTemplates = LevelCatalogue::GetCurrentLevelGroups();
    generationIndex = 0;
    generationPosition = GenerationManager::GetStartObstaclePosition();
    playerLastPosition = Player::BallZ();
    Generate();
}

void ObstacleGenerator::Generate() {
    if (generationIndex >= static_cast<int>(currentLevelObstaclesTemplates.size()))
        return;  // a level with no groups
    const host::Template* group = currentLevelObstaclesTemplates[static_cast<std::size_t>(generationIndex)];
    host::GameObject& made = host::Resources::Instantiate(*group);
    // An ObstaclesHolder destroys its own group on GamePreReset; a group without one gets a
    // GroupReset instead.
    if (!made.GetComponent<ObstaclesHolder>()) made.AddComponent<GroupReset>();
    made.GetTransform().SetPosition({0.0f, 0.0f, static_cast<float>(generationPosition)});
    made.GetTransform().SetRotation(host::IdentityQuat());
    generationPosition += GenerationManager::GetDistanceBetweenObstacles();
    // The next trigger counts from where the ball is now, while generationPosition advances by
    // exact spacings, so a late frame does not shift the groups.
    playerLastPosition = Player::BallZ();
    generationIndex += 1;
}

bool ObstacleGenerator::IsNeedGeneration() const {
    if (generationIndex == static_cast<int>(currentLevelObstaclesTemplates.size())) return false;
    return Player::BallZ() >=
           playerLastPosition + static_cast<float>(GenerationManager::GetDistanceBetweenObstacles());
}

void ObstacleGenerator::Update() {
    if (IsNeedGeneration()) Generate();
}

}  // namespace Quarro
