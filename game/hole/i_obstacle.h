// Anything the hole's swallowing trigger can take: pooled and hand-placed obstacles.
#pragma once

namespace Quarro {

class HoleLayerChanger;

class IObstacle {
  public:
    virtual ~IObstacle() = default;
    virtual void OnHitHoleLayerChanger(HoleLayerChanger& layerChanger) = 0;
};

}  // namespace Quarro
