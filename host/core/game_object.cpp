/*
 * Carries an object's active state down its subtree and turns each change into lifecycle steps on
 * the components. SetActive and reparenting both lead to RefreshActive, which settles the flags
 * first and then has the changed objects run their activation or deactivation. Attach takes a new
 * component through the same first steps when its object is already active. Root objects also hold
 * a place in the engine's root list, which gives their order.
 */
#include "host/core/game_object.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/string_hash.h"

namespace host {

namespace {

// The names of the process's objects, each once; never destroyed, as objects may outlive statics.
const std::string& SharedName(std::string_view name) {
    static auto& names = *new std::unordered_set<std::string, StringHash, std::equal_to<>>();
    static auto& guard = *new std::mutex();
    const std::lock_guard lock(guard);
    auto it = names.find(name);
    // Rehashing doesn't move a set's elements and none is erased here, so the pointers kept in
    // name_ stay valid.
    if (it == names.end()) it = names.emplace(name).first;
    return *it;
}

}  // namespace

GameObject::GameObject(Engine& engine, std::string_view name)
    : engine_(engine), name_(&SharedName(name)), transform_(*this) {}

void GameObject::SetName(std::string_view name) {
    name_ = &SharedName(name);
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

bool GameObject::Persistent() const {
    const Transform& root = const_cast<Transform&>(transform_).Root();
    return root.Object().persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    engine_.Register(c);
    // On an inactive object, or one still under construction, Awake waits for RunActivation.
    if (activeInHierarchy_ && !constructing_) {
        c.awoken_ = true;
        Guarded("component", [&] { c.Awake(); });
        // Awake may have disabled or destroyed the component, so both flags are read after it.
        if (c.enabled_ && !c.destroyed_) {
            c.running_ = true;
            engine_.Track(c);
            Guarded("component", [&] { c.OnEnable(); });
        }
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::OnParentChanged(bool wasRoot) {
    const bool isRoot = transform_.Parent() == nullptr;
    if (wasRoot && !isRoot) engine_.RemoveRoot(*this);
    if (!wasRoot && isRoot) engine_.AddRoot(*this);
    RefreshActive();
}

int GameObject::RootIndex() const {
    const auto& roots = engine_.Roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

// The object must already be a root. The index counts positions after its removal: with roots A,
// B, C, moving A to 5 clamps to 2 and gives B, C, A.
void GameObject::SetRootIndex(int index) {
    auto& roots = engine_.roots_;
    roots.erase(std::find(roots.begin(), roots.end(), this));
    const int clamped = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + clamped, this);
}

void GameObject::CollectActiveChanges(bool parentActive, std::vector<GameObject*>& changed) {
    const bool now = activeSelf_ && parentActive;
    // An unchanged object ends the walk: if the parent turns on but this object's own flag is off,
    // its descendants stay off too.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (Transform* child : transform_.Children()) child->Object().CollectActiveChanges(now, changed);
}

void GameObject::RefreshActive() {
    const Transform* parent = transform_.Parent();
    // Flags of the whole subtree change first, so that every step sees a consistent hierarchy;
    // then the steps run parent first, in hierarchy order.
    // Steps may activate other objects, so the scratch lists nest; they are reused to avoid allocating.
    static std::vector<std::vector<Handle<GameObject>>> scratch;
    static std::size_t depth = 0;
    if (scratch.size() <= depth) scratch.resize(depth + 1);
    std::vector<GameObject*>& changed = engine_.activationScratch_;
    changed.clear();
    CollectActiveChanges(!parent || parent->Object().activeInHierarchy_, changed);
    const std::size_t mine = depth;
    // Copied because a nested RefreshActive overwrites the engine's shared list, and held as
    // handles because a step may destroy objects still waiting their turn.
    scratch[mine].assign(changed.begin(), changed.end());
    ++depth;
    struct Leave {
        std::size_t& d;
        ~Leave() { --d; }
    } leave{depth};
    for (std::size_t i = 0; i < scratch[mine].size(); ++i) {
        // Indexed afresh each round: a nested call may resize scratch and move its lists.
        GameObject* object = scratch[mine][i].Get();
        if (!object || object->constructing_) continue;
        if (object->activeInHierarchy_) {
            object->RunActivation();
        } else {
            object->RunDeactivation();
        }
    }
}

void GameObject::RunActivation() {
    // Index walk: Awake may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!activeInHierarchy_) return;  // a step deactivated us again
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            // Set before the call, so that a nested activation from within Awake doesn't run it
            // twice.
            c.awoken_ = true;
            Guarded("component", [&] { c.Awake(); });
        }
        if (c.enabled_ && !c.running_ && activeInHierarchy_) {
            c.running_ = true;
            engine_.Track(c);
            Guarded("component", [&] { c.OnEnable(); });
        }
    }
}

void GameObject::RunDeactivation() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (activeInHierarchy_) return;  // a step re-activated us: the rest keep running
        Component& c = *components_[i];
        // Done whether or not the component is running, so a disabled one has its routines stopped
        // too.
        engine_.Routines().StopAll(c);
        if (c.running_) {
            c.running_ = false;
            engine_.Untrack(c);
            Guarded("component", [&] { c.OnDisable(); });
        }
    }
}

}  // namespace host
