// Physics layer numbers of the hole, the road and the obstacles (named in assets/physics.json).
#pragma once

namespace Quarro {

class GameLayers {
  public:
    static constexpr int Magnet = 8;
    static constexpr int HoleLayerChanger = 9;
    static constexpr int Road = 10;
    static constexpr int ObstacleOutHole = 11;
    static constexpr int ObstacleInHole = 12;
};

}  // namespace Quarro
