/*
 * Maps layer numbers to names and back through a table held in the current engine's state, so an
 * engine must be current and each has its own names.
 */
#include "host/core/layers.h"

#include <array>

#include "host/core/engine.h"

namespace host {
namespace {
// One engine's names: the built-in ones until the project's data names the rest.
struct LayerNames {
    std::array<std::string, Layers::Count> names{"Default", "TransparentFX", "Ignore Raycast",
                                                 "",        "Water",         "UI"};
};

std::array<std::string, Layers::Count>& Names() {
    return Engine::Current().State<LayerNames>().names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Refused before the search, so an empty name can't select an unnamed layer.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < Count; ++i) {
        // If two layers share a name, the lower number wins.
        if (names[i] == name) return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= Count) return none;
    return Names()[layer];
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < Count) Names()[layer] = std::move(name);
}

}  // namespace host
