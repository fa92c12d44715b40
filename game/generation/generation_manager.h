// Publishes the generation settings asset through static accessors.
#pragma once

#include <vector>

#include "game/generation/generation_settings.h"
#include "host/core/component.h"

namespace Quarro {

class GenerationManager : public host::Component {
  public:
    const GenerationSettings* generationSettings = nullptr;  // authored

    static int GetStartRoadPosition() { return Settings().startRoadPosition; }
    static int GetRoadLength() { return Settings().roadLength; }
    static int GetStartObstaclePosition() { return Settings().startObstaclesPosition; }
    static int GetDistanceBetweenObstacles() { return Settings().distanceBetweenObstacles; }
    static const std::vector<LevelInfo>& GetLevels() { return Settings().levels; }

    static void Describe(host::Fields<GenerationManager>& f);

    // The current engine's settings asset, published by its GenerationManager.
    struct State {
        const GenerationSettings* settings = nullptr;
    };
    static State& Current();

  protected:
    // Publishes the asset and plans every level the game flow loads from it.
    void Awake() override;
    // The asset may be freed with the resources' cache once its scene has gone.
    void OnDestroy() override;

  private:
    static const GenerationSettings& Settings();
};

}  // namespace Quarro
