// Base of every behaviour attached to a scene object, with the lifecycle steps the engine calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/core/handle.h"
#include "host/core/recycled_storage.h"
#include "host/core/routine.h"

namespace host {

class GameObject;
class Transform;
class Collider;

// Every component is made from recycled storage (see RecycledObject).
class Component : public Trackable, public RecycledObject {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& Object() const { return *object_; }
    Transform& GetTransform() const;

    // Own enabled flag; the component runs when it is enabled and its object is active in the hierarchy.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component; it stops for good when the object is deactivated
    // or destroyed. Starting on an inactive object does nothing and returns a null handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

  protected:
    friend class GameObject;
    friend class Engine;

    // Lifecycle steps, in the order the engine runs them.
    virtual void Awake() {}     // the first time the object is active in the hierarchy
    virtual void OnEnable() {}  // each activation
    virtual void Start() {}     // before the first per-frame step
    // The per-frame steps' defaults do nothing and tell the engine so, which then stops calling them for
    // this component: an override does not call them.
    virtual void Update() { Idle(kUpdateStep); }            // per frame
    virtual void LateUpdate() { Idle(kLateUpdateStep); }    // after every per-frame step
    virtual void FixedUpdate() { Idle(kFixedUpdateStep); }  // per fixed step, before the physics step
    virtual void OnDisable() {}  // each deactivation, and before destruction if active
    // Once, at the end of the frame the object is destroyed in; the object and its components are freed
    // right after their OnDestroy steps, children before parents.
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnGUI() { Idle(kGuiStep); }

  public:
    // Physics notifications, called by the physics world for both objects of a trigger pair.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}

  private:
    // The per-frame steps, as bits of idle_.
    static constexpr std::uint8_t kUpdateStep = 1, kLateUpdateStep = 2, kFixedUpdateStep = 4, kGuiStep = 8;
    void Idle(std::uint8_t step);

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    std::uint8_t idle_ = 0;       // per-frame steps that do nothing for this component
    std::size_t engineSlot_ = 0;  // its place in the engine's list of components
};

}  // namespace host
