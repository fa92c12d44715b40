// The catalogue rule: the first levels are the authored ones, every later one a random composition.
#pragma once

#include <vector>

#include "game/flow/level_plan.h"
#include "host/core/resources.h"

namespace Quarro {

class LevelCatalogue final : public LevelPlanner {
  public:
    // The one catalogue; it keeps no state of its own (the settings and the pool are the scene's).
    static const LevelCatalogue& Get();

    // The group templates of the level LevelsManager names, in road order.
    static const std::vector<const host::Template*>& GetCurrentLevelGroups();

    LevelPlan PlanCurrentLevel() const override;
    int GetLevelsCount() const override;
};

}  // namespace Quarro
