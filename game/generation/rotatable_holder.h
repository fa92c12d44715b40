// Turns an obstacle group about its vertical axis once all its obstacles are in place.
#pragma once

#include "framework/core/base.h"
#include "host/core/fields_fwd.h"
#include "host/core/signal.h"

namespace Quarro {

class RotatableHolder : public Tessel::Core::Base {
  public:
    float rotationSpeed = 0.0f;  // degrees per second, authored
    bool isReady = false;

    void OnObstacleSpawned(host::Transform& obstacle);
    void OnObstaclesSpawnFinished();
    using Tessel::Core::Base::Rotate;  // the tween makers stay visible beside the turning step
    void Rotate();

    static void Describe(host::Fields<RotatableHolder>& f);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override { Rotate(); }

  private:
    void MakeBodiesKinematic();

    bool turnsOwnBodies_ = false;  // no ObstaclesHolder: the group's own (hand-placed) bodies turn
};

}  // namespace Quarro
