// An obstacle placed by hand in a group template: swallowed, passed or reset, it destroys itself.
#pragma once

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "game/hole/i_obstacle.h"

namespace Quarro {

class NonPoolableObstacle : public Tessel::Core::Base, public IObstacle {
  public:
    void OnHitHoleLayerChanger(HoleLayerChanger& layerChanger) override;
    void DestroyObstacle();
    void OnGamePreReset();

  protected:
    void Awake() override;
    void Update() override;

  private:
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro
