// Lays pooled road segments ahead of the ball, at most one per frame.
#pragma once

#include "host/core/component.h"

namespace Quarro {

class RoadGenerator : public host::Component {
  public:
    int generationPosition = 0;
    float playerLastPosition = 0.0f;

    void OnGamePostReset();
    void Generate();
    bool IsNeedGeneration() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace Quarro
