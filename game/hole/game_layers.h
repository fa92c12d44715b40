// Physics layer numbers of the hole, the road and the obstacles. assets/physics.json names the layers
// (prefabs and pairs refer to them by name); CheckNames holds these numbers to it when it is loaded.
#pragma once

#include <string>

namespace host {
struct PhysicsSettings;
}

namespace Quarro {

class GameLayers {
  public:
    static constexpr int Magnet = 8;
    static constexpr int HoleLayerChanger = 9;
    static constexpr int Road = 10;
    static constexpr int ObstacleOutHole = 11;
    static constexpr int ObstacleInHole = 12;

    // Throws host::AssetError naming `file` and its layers field unless the settings give every number
    // above the name it has here.
    static void CheckNames(const host::PhysicsSettings& settings, const std::string& file);
};

}  // namespace Quarro
