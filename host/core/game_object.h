// A scene object: name, tag, layer, active flag, transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/core/component.h"
#include "host/core/handle.h"
#include "host/core/recycled_storage.h"
#include "host/core/transform.h"

namespace host {

class Engine;

// Made from recycled storage, as are its list of components and its children list.
class GameObject final : public Trackable, public RecycledObject {
  public:
    GameObject(Engine& engine, std::string_view name);
    ~GameObject() override;

    Engine& GetEngine() const { return engine_; }
    // Names are kept once per process and shared by every object of that name (objects made again
    // and again from the same templates), so naming an object takes nothing from the heap.
    const std::string& Name() const { return *name_; }
    void SetName(std::string_view name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Under an inactive parent this only records the flag; the steps wait until the parent becomes
    // active.
    void SetActive(bool active);

    // Kept across scene loads (only meaningful for root objects; children follow their root).
    void DontDestroyOnLoad() { persistent_ = true; }
    bool Persistent() const;
    bool DestroyPending() const { return destroyPending_; }

    // On an active object outside construction, Awake has run by the time this returns, and
    // OnEnable too if the component is still enabled. The constructor of T runs before object_ is
    // set, so work that needs the object belongs in Awake.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    // Returns the first match in the order of adding, or null. The dynamic_cast also matches a
    // base class or interface, so T need not be the exact type.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }

    template <typename T>
    RecycledVector<T*> GetComponents() const {
        RecycledVector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }

    // Depth-first in hierarchy order, this object first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Cuts off the whole subtree, as no child of an inactive object is active in the
        // hierarchy.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const Transform* child : transform_.Children()) {
            if (T* t = child->Object().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }

    template <typename T>
    RecycledVector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        RecycledVector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    const RecycledVector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class Transform;
    friend class Engine;
    friend class Component;

    template <typename T>
    void CollectInChildren(RecycledVector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const Transform* child : transform_.Children())
            child->Object().CollectInChildren(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    // Called with the new parent already in place; wasRoot carries the state before the move,
    // which can no longer be read from the transform.
    void OnParentChanged(bool wasRoot);
    int RootIndex() const;
    void SetRootIndex(int index);
    // Has to follow each change of activeSelf_ or of the parent, or activeInHierarchy_ goes stale.
    void RefreshActive();
    void CollectActiveChanges(bool parentActive, std::vector<GameObject*>& changed);
    void RunActivation();    // Awake (first time) and OnEnable for the own components
    void RunDeactivation();  // OnDisable and routine stop for the own components

    Engine& engine_;
    const std::string* name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool destroyPending_ = false;
    bool constructing_ = false;   // built by a loader; lifecycle runs once the whole tree is ready
    std::size_t ownedIndex_ = 0;  // position in the engine's list of live objects
    Transform transform_;
    RecycledVector<std::unique_ptr<Component>> components_;
};

}  // namespace host
