// Lays pooled road segments ahead of the ball, at most one per frame.
#pragma once

#include "framework/events/subscriptions.h"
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
    void Update() override;

  private:
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro
