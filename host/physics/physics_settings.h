// The project's physics data (assets/physics.json): the names of the user layers and the pairs of layers
// that interact.
//
//   {"layers": [{"index": 10, "name": "Road"}, ...], "collisions": [["Road", "ObstacleOutHole"], ...]}
//
// Layer pairs not listed do not interact. Pairs name layers by the names of this file or the built-in
// ones ("Default", "UI", ...).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "host/core/fields_fwd.h"
#include "host/core/layers.h"
#include "host/physics/layer_collision_matrix.h"

namespace host {

class PhysicsWorld;

struct PhysicsSettings {
    static constexpr int FirstUserLayer = 8;
    static constexpr std::string_view DefaultPath = "physics.json";

    // Names the file gives to layers 8–31; empty where it gives none.
    std::array<std::string, Layers::Count> layerNames{};
    LayerCollisionMatrix matrix = LayerCollisionMatrix::NoneCollide();

    // Throws AssetError naming the file and field of any mistake.
    static PhysicsSettings Load(std::string_view relativePath = DefaultPath);
    static PhysicsSettings Parse(const Json& document, const std::string& file);

    // Gives the file's names to host::Layers (so scene files may name layers).
    void ApplyLayerNames() const;
    // Layer names and the collision matrix.
    void Apply(PhysicsWorld& world) const;
};

}  // namespace host
