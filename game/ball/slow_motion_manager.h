// Slows the game down briefly when the ball breaks, then brings it back to normal speed. The physics
// step shrinks with the time scale, so physics keeps its number of steps per real second.
#pragma once

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"

namespace Quarro {

class SlowMotionManager : public Tessel::Core::Base {
  public:
    static constexpr float SlowScale = 0.5f;
    static constexpr float SlowDownDuration = 0.4f;
    static constexpr float HoldDuration = 0.5f;
    static constexpr float SpeedUpDuration = 0.3f;

    // The physics step as it was when this component was created.
    float initFixedDeltaTime = 0.02f;

    void SetTimeScale(float scale);

    void OnGamePreReset();
    void OnGameFailed();

  protected:
    void Awake() override;

  private:
    Tessel::Subscriptions<2> subscriptions_;
};

}  // namespace Quarro
