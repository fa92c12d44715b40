// Base of the collision shapes: solid or trigger, at the object's placement plus a local centre offset, and
// sized by the object's world scale.
//
// A solid collider on an object with a Rigidbody is part of that body; without one it is static, but
// follows its transform when moved. A trigger never pushes anything: it reports overlaps to the
// components of both objects (Component::OnTriggerEnter / OnTriggerStay).
//
// Two solids in contact slide with the product of their frictions and roll with the product of their
// rolling frictions; a body takes the largest of its solid colliders'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/core/math.h"

class btCollisionShape;
class btCollisionObject;

namespace host {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
  public:
    // Bullet's, which every solid had before frictions were authored.
    static constexpr float DefaultFriction = 0.5f;

    Collider();
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Offset of the shape in the object's local space (scaled with the object).
    Vec3 Center() const { return center_; }
    void SetCenter(Vec3 center);
    float Friction() const { return friction_; }
    void SetFriction(float friction);  // kept at zero or above
    float RollingFriction() const { return rollingFriction_; }
    void SetRollingFriction(float friction);

    // The Rigidbody on this collider's object, if any.
    Rigidbody* AttachedRigidbody() const;

  protected:
    // The shape at the given world scale (absolute values), built from the authored dimensions.
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const = 0;
    // Authored dimensions changed: the shape is rebuilt before the next physics step.
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

    template <typename T>
    static void DescribeCommon(Fields<T>& f) {
        f.Optional("isTrigger", static_cast<bool T::*>(&Collider::isTrigger_));
        f.Optional("center", static_cast<Vec3 T::*>(&Collider::center_));
        f.Optional("friction", static_cast<float T::*>(&Collider::friction_));
        f.Optional("rollingFriction", static_cast<float T::*>(&Collider::rollingFriction_));
        f.Check([](T& c, LoadContext& ctx) { CheckFrictions(c, ctx); });
    }

  private:
    friend class PhysicsWorld;

    static void CheckFrictions(const Collider& c, LoadContext& ctx);
    // The frictions onto the collision object that carries this collider's shape.
    void ApplyFrictions();

    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    float friction_ = DefaultFriction;
    float rollingFriction_ = 0.0f;

    // Kept by the physics world while the collider is running.
    PhysicsWorld* world_ = nullptr;
    std::size_t worldIndex_ = 0;
    bool pending_ = false;  // waits to be placed in the simulation at the next step
    std::size_t pendingSlot_ = 0;
    Rigidbody* body_ = nullptr;  // the body whose compound shape holds this collider
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // own collision object: static solid or trigger
    Vec3 builtScale_{0.0f};
    bool shapeDirty_ = true;
    std::uint64_t syncedVersion_ = 0;
    int layer_ = -1;
};

}  // namespace host
