/*
 * Compares the layer numbers compiled into the game with the names in the loaded physics settings,
 * and fails at the first mismatch in table order.
 */
#include "game/hole/game_layers.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "host/core/load_context.h"
#include "host/physics/physics_settings.h"

namespace Quarro {
namespace {

struct NamedLayer {
    int index;
    std::string_view name;
};

// A layer constant added to GameLayers needs a row here too, or its name goes unchecked.
constexpr NamedLayer kNamed[] = {
    {GameLayers::Magnet, "Magnet"},
    {GameLayers::HoleLayerChanger, "HoleLayerChanger"},
    {GameLayers::Road, "Road"},
    {GameLayers::ObstacleOutHole, "ObstacleOutHole"},
    {GameLayers::ObstacleInHole, "ObstacleInHole"},
};

}  // namespace

void GameLayers::CheckNames(const host::PhysicsSettings& settings, const std::string& file) {
    host::LoadContext ctx(file);
    host::FieldScope scope(ctx, "layers");
    for (const NamedLayer& layer : kNamed) {
        if (settings.layerNames[layer.index] == layer.name) continue;
        const std::string name(layer.name);
        const std::string wanted =
            "the game uses layer " + std::to_string(layer.index) + " as \"" + name + "\"";
        const auto& names = settings.layerNames;
        // Looks the name up under the other numbers to tell a moved layer from an absent one: with
        // "Road" at 11, the message gives 11 as found and 10 as wanted. The second Fail is meant
        // for a name found nowhere, so the first must not return.
        const auto at = std::find(std::begin(names), std::end(names), name);
        if (at != std::end(names))
            ctx.Fail("\"" + name + "\" is layer " + std::to_string(at - std::begin(names)) + " here; " +
                     wanted);
        ctx.Fail("no layer is named \"" + name + "\"; " + wanted);
    }
}

}  // namespace Quarro
