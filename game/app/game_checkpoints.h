// The game's state as a recording's checkpoints note it: the stored level and coins, the ball's place
// along the road, the hole's across it, the obstacles standing, and the game manager's three flags.
#pragma once

#include <string>

#include "host/app/checkpoint_source.h"

namespace host {
class Engine;
}

namespace Quarro {

class GameCheckpoints final : public host::CheckpointSource {
  public:
    explicit GameCheckpoints(host::Engine& engine) : engine_(engine) {}

    // "level=0 coins=0 ball_z=12.345 hole_x=-0.244 obstacles=17 started=1 failed=0 succeeded=0"; places
    // to the thousandth, as the summary line has them.
    void Digest(std::string& out) override;

  private:
    host::Engine& engine_;
};

// Obstacles standing in the scene: pooled ones lent out, and hand-placed ones that are active.
int LiveObstacles(host::Engine& engine);

}  // namespace Quarro
