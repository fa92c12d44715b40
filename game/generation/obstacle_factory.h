// Hands out a pooled obstacle of the kind an obstacle type names (the table in obstacle_kinds.h).
#pragma once

#include <stdexcept>

#include "game/generation/obstacle_type.h"

namespace Quarro {

class Obstacle;

class NotSupportedException : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class ObstacleFactory {
  public:
    // Throws NotSupportedException for a value outside the table of kinds (0 to 7).
    static Obstacle* GetObstacle(ObstacleType obstacleType);
    // Whether a pool (a template under prefabs/) makes obstacles of this type.
    static bool HasPool(ObstacleType obstacleType);
};

}  // namespace Quarro
