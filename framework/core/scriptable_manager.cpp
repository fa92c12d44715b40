/*
 * Finds the settings assets in the resources and files each under its exact class in a map held by
 * the current engine's state, where GetScriptableAsset looks them up.
 */
#include "framework/core/scriptable_manager.h"

#include "host/core/engine.h"
#include "host/core/resources.h"

namespace Tessel::Scriptable {

namespace {
struct Loaded {
    std::map<std::type_index, const AutoLoadableScriptable*> byClass;
};
}  // namespace

std::map<std::type_index, const AutoLoadableScriptable*>& ScriptableManager::Scriptables() {
    return host::Engine::Current().State<Loaded>().byClass;
}

void ScriptableManager::Setup() {
    auto& scriptables = Scriptables();
    // Emptied first, so that a repeated Setup does not take its own earlier entries for
    // duplicates.
    scriptables.clear();
    for (const AutoLoadableScriptable* asset : host::Resources::AssetsOf<AutoLoadableScriptable>()) {
        // Dereferencing gives the run-time class, so a derived asset does not clash with one of
        // its base class.
        const std::type_index key(typeid(*asset));
        if (!scriptables.emplace(key, asset).second) {
            throw std::invalid_argument("An item with the same key has already been added: " + asset->Path());
        }
    }
}

}  // namespace Tessel::Scriptable
