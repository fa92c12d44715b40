// Registry of auto-loaded settings assets: one asset per exact class, filled once at start-up of each engine.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "framework/core/i_auto_loadable.h"
#include "host/core/registry.h"

namespace Tessel::Scriptable {

// Base of settings assets that register themselves at start-up.
class AutoLoadableScriptable : public host::DataAsset {};

class ScriptableManager : public Core::IAutoLoadable {
  public:
    // Loads every AutoLoadableScriptable asset in the resources; a second asset of one class is a
    // configuration error (duplicate-key failure).
    static void Setup();

    // Missing-key failure when no asset of exactly class T was loaded.
    template <typename T>
    static const T* GetScriptableAsset() {
        const auto& scriptables = Scriptables();
        auto it = scriptables.find(std::type_index(typeid(T)));
        if (it == scriptables.end()) {
            throw std::out_of_range(std::string("No settings asset of class ") + typeid(T).name() +
                                    " was loaded");
        }
        return dynamic_cast<const T*>(it->second);
    }

    // The current engine's assets by class.
    static std::map<std::type_index, const AutoLoadableScriptable*>& Scriptables();
};

}  // namespace Tessel::Scriptable
