// A group of pooled obstacles placed at authored offsets, at most 30 in the group's first frame.
#pragma once

#include <vector>

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "game/generation/obstacle_type.h"
#include "host/core/fields_fwd.h"
#include "host/core/signal.h"

namespace Quarro {

class ObstaclesHolder : public Tessel::Core::Base {
  public:
    static constexpr int maxGeneratedObstaclesInOneFrame = 30;

    ObstacleType obstaclesType = ObstacleType::Cube;  // authored
    host::RecycledVector<host::Vec3> positions;       // authored: offsets in world axes
    host::RecycledVector<host::Vec3> rotations;       // authored: Euler degrees, same length

    host::Signal<> onObstaclesSpawnFinished;
    host::Signal<host::Transform&> onObstacleSpawned;

    host::Routine GenerateObstacles();
    void OnGamePreReset();
    void DestroyObject();

    static void Describe(host::Fields<ObstaclesHolder>& f);

  protected:
    void Start() override;

  private:
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro
