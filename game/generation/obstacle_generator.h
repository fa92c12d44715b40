// Creates the level's obstacle groups one after another at a fixed spacing ahead of the ball.
#pragma once

#include <vector>

#include "framework/events/subscriptions.h"
#include "host/core/component.h"
#include "host/core/resources.h"

namespace Quarro {

class ObstacleGenerator : public host::Component {
  public:
    std::vector<const host::Template*> currentLevelObstaclesTemplates;
    int generationIndex = 0;
    int generationPosition = 0;
    float playerLastPosition = 0.0f;

    void OnGamePostReset();
    void Generate();
    bool IsNeedGeneration() const;

  protected:
    void Awake() override;
    void Update() override;

  private:
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro
