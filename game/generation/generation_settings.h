// Authored track numbers and the catalogue of authored levels.
#pragma once

#include <string>
#include <vector>

#include "host/core/registry.h"
#include "host/core/resources.h"

namespace Quarro {

// One authored level: its obstacle group templates in order along the road.
struct LevelInfo {
    std::string name;
    std::vector<const host::Template*> obstaclesTemplates;

    static void Describe(host::Fields<LevelInfo>& f);
};

class GenerationSettings : public host::DataAsset {
  public:
    static constexpr int MinimumLevels = 5;  // level indices 0 to 4 address the list directly

    int startRoadPosition = 0;
    int roadLength = 0;
    int startObstaclesPosition = 0;
    int distanceBetweenObstacles = 0;
    std::vector<LevelInfo> levels;

    static void Describe(host::Fields<GenerationSettings>& f);
};

}  // namespace Quarro
