// A pooled obstacle standing on the road until it is swallowed, passed, swept or reset, and its kinds.
#pragma once

#include "framework/events/subscriptions.h"
#include "framework/pool/poolable_element.h"
#include "game/hole/i_obstacle.h"
#include "host/core/math.h"

namespace host {
class Rigidbody;
}

namespace Quarro {

class Obstacle : public Tessel::Pool::PoolableElement, public IObstacle {
  public:
    static constexpr float PassedDistance = 20.0f;  // behind the ball, the obstacle leaves play
    static constexpr float SinkDuration = 0.2f;
    static constexpr float SinkDepth = -5.0f;

    void Subscribe() override;
    void Unsubscribe() override;
    void OnRetrieved() override;
    void OnHitHoleLayerChanger(HoleLayerChanger& layerChanger) override;
    void OnGamePreReset();
    // Placed standing on the road: its body sleeps until the magnet, a neighbour or the hole reaches it,
    // instead of spending its first seconds settling awake (the ball's trigger sees it either way).
    void SleepUntilReached();

  protected:
    void Awake() override;
    void Update() override;

    host::Rigidbody* rb = nullptr;
    host::Vec3 originalScale{1.0f};

  private:
    Tessel::Subscriptions<1> subscriptions_;
};

// One pooled class per kind, each with its own template.
class ObstacleCube : public Obstacle {};
class ObstacleCylinder : public Obstacle {};
class ObstacleCrystal : public Obstacle {};
class ObstaclePrism : public Obstacle {};
class ObstacleSmallCube : public Obstacle {};
class ObstacleSmallPin : public Obstacle {};
class ObstacleBigPrism : public Obstacle {};

}  // namespace Quarro

class ObstacleSmallCrystal : public Quarro::Obstacle {};
