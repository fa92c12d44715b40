// Type registries: component and data-asset kinds by name, with their authored fields.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "host/core/fields.h"
#include "host/core/game_object.h"

namespace host {

// Base of authored settings assets: JSON files with an "assetType" naming a registered kind.
class DataAsset {
  public:
    virtual ~DataAsset() = default;
    const std::string& Path() const { return path_; }

  private:
    friend class Resources;
    std::string path_;
};

// An operation a component type declares in its Describe, callable on any component of that type.
struct ComponentOperation {
    std::string name;
    std::function<void(Component&)> call;
};

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<Component&(GameObject&)> add;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::unique_ptr<Component> sample;  // never attached; answers "is it a kind of T"
    std::vector<ComponentOperation> operations;

    template <typename T>
    bool IsKindOf() const {
        return dynamic_cast<const T*>(sample.get()) != nullptr;
    }
    const ComponentOperation* FindOperation(std::string_view operation) const {
        for (const ComponentOperation& op : operations) {
            if (op.name == operation) return &op;
        }
        return nullptr;
    }
};

struct AssetType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<DataAsset>(const Json&, LoadContext&)> load;
    std::unique_ptr<DataAsset> sample;

    template <typename T>
    bool IsKindOf() const {
        return dynamic_cast<const T*>(sample.get()) != nullptr;
    }
};

class ComponentRegistry {
  public:
    template <typename T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        if (Find(name)) return;
        std::vector<ComponentOperation> operations;
        for (const auto& op : FieldsOf<T>().Operations()) {
            operations.push_back({op.name, [call = op.call](Component& c) { call(static_cast<T&>(c)); }});
        }
        Types().push_back(std::make_unique<ComponentType>(
            ComponentType{std::move(name), std::type_index(typeid(T)),
                          [](GameObject& o) -> Component& { return o.AddComponent<T>(); },
                          [](Component& c, const Json& j, LoadContext& ctx) {
                              FieldsOf<T>().Read(static_cast<T&>(c), j, ctx, {"type"});
                          },
                          std::make_unique<T>(), std::move(operations)}));
    }
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    // The registered name of a component's exact class (its type name when unregistered).
    static std::string NameOf(const Component& component);

  private:
    static std::vector<std::unique_ptr<ComponentType>>& Types();
};

class AssetRegistry {
  public:
    template <typename T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<DataAsset, T>);
        if (Find(name)) return;
        Types().push_back(std::make_unique<AssetType>(
            AssetType{std::move(name), std::type_index(typeid(T)),
                      [](const Json& j, LoadContext& ctx) -> std::unique_ptr<DataAsset> {
                          auto asset = std::make_unique<T>();
                          FieldsOf<T>().Read(*asset, j, ctx, {"assetType"});
                          return asset;
                      },
                      std::make_unique<T>()}));
    }
    static const AssetType* Find(std::string_view name);

  private:
    static std::vector<std::unique_ptr<AssetType>>& Types();
};

}  // namespace host
