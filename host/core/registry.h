// Type registries: component and data-asset kinds by name, with their authored fields.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "host/core/data_asset.h"
#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/core/kind_registry.h"

namespace host {

// An operation a component type declares in its Describe, callable on any component of that type.
struct ComponentOperation {
    std::string name;
    // Takes the base class, but the wrapper made in Register casts to the registered type, so pass
    // only a component of that type.
    std::function<void(Component&)> call;
};

// Adds to a kind what building from data needs: add attaches a new component to an object, and
// read then fills it from JSON.
struct ComponentType : RegisteredKind<Component> {
    std::function<Component&(GameObject&)> add;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::vector<ComponentOperation> operations;

    const ComponentOperation* FindOperation(std::string_view operation) const {
        for (const ComponentOperation& op : operations) {
            if (op.name == operation) return &op;
        }
        return nullptr;
    }
};

struct AssetType : RegisteredKind<DataAsset> {
    std::function<std::unique_ptr<DataAsset>(const Json&, LoadContext&)> load;
};

class ComponentRegistry : public KindRegistry<ComponentType> {
  public:
    template <typename T>
    static void Register(std::string name) {
        // Leaves before the field description is asked for and a sample is constructed for a name
        // already taken.
        if (Find(name)) return;
        std::vector<ComponentOperation> operations;
        for (const auto& op : FieldsOf<T>().Operations()) {
            // The wrapper copies the call out of the field description. Its cast is unchecked,
            // which holds because operations are reached through the type they belong to.
            operations.push_back({op.name, [call = op.call](Component& c) { call(static_cast<T&>(c)); }});
        }
        Add(ComponentType{RegisteredKind<Component>::Of<T>(std::move(name)),
                          [](GameObject& o) -> Component& { return o.AddComponent<T>(); },
                          [](Component& c, const Json& j, LoadContext& ctx) {
                              // The "type" key chose this kind and is handed to Read by name,
                              // apart from the fields of T.
                              FieldsOf<T>().Read(static_cast<T&>(c), j, ctx, {"type"});
                          },
                          std::move(operations)});
    }
    // The registered name of a component's exact class (its type name when unregistered).
    static std::string NameOf(const Component& component) {
        // Looks up the dynamic class, so a subclass that is not registered itself does not report
        // its base's name.
        if (const ComponentType* t = Find(std::type_index(typeid(component)))) return t->name;
        return typeid(component).name();
    }
};

class AssetRegistry : public KindRegistry<AssetType> {
  public:
    template <typename T>
    static void Register(std::string name) {
        if (Find(name)) return;
        Add(AssetType{RegisteredKind<DataAsset>::Of<T>(std::move(name)),
                      [](const Json& j, LoadContext& ctx) -> std::unique_ptr<DataAsset> {
                          auto asset = std::make_unique<T>();
                          // Fields are read before the asset is handed out, so a throwing read
                          // frees it and the caller gets nothing half filled.
                          FieldsOf<T>().Read(*asset, j, ctx, {"assetType"});
                          return asset;
                      }});
    }
};

}  // namespace host
