/*
 * Connects a collider's settings and lifetime to the physics world. Enabling adds it to the
 * engine's world, if there is one; disabling or destruction takes it out. Trigger and friction
 * changes are passed on at once, while a new centre or dimension only marks the shape for
 * rebuilding.
 */
#include "host/physics/collider.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <utility>

#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"

namespace host {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->Remove(*this);
    // Tested apart from world_, because a body can still hold a collider that is in no world.
    if (body_) PhysicsWorld::LeaveParkedBody(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (world_) world_->TriggerFlagChanged(*this);
}

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    shapeDirty_ = true;
}

void Collider::SetFriction(float friction) {
    friction_ = std::max(friction, 0.0f);
    ApplyFrictions();
}

void Collider::SetRollingFriction(float friction) {
    rollingFriction_ = std::max(friction, 0.0f);
    ApplyFrictions();
}

// The rolling value also serves as Bullet's spinning friction. With neither object_ nor body_ set,
// only the stored fields change.
void Collider::ApplyFrictions() {
    if (object_) {
        object_->setFriction(friction_);
        object_->setRollingFriction(rollingFriction_);
        object_->setSpinningFriction(rollingFriction_);
    }
    if (body_) body_->ApplyFrictions();
}

// Catches negative loaded values, which never pass through the clamping setters.
void Collider::CheckFrictions(const Collider& c, LoadContext& ctx) {
    for (auto [name, value] :
         {std::pair{"friction", c.friction_}, std::pair{"rollingFriction", c.rollingFriction_}}) {
        if (value < 0) {
            FieldScope scope(ctx, name);
            ctx.Fail("must not be negative");
        }
    }
}

Rigidbody* Collider::AttachedRigidbody() const {
    return Object().GetComponent<Rigidbody>();
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(Object().GetEngine())) world->Add(*this);
}

void Collider::OnDisable() {
    // Still null if OnEnable found no physics world.
    if (world_) world_->Remove(*this);
}

}  // namespace host
