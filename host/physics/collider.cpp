#include "host/physics/collider.h"

#include <btBulletCollisionCommon.h>

#include "host/core/game_object.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"

namespace host {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->Remove(*this);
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

Rigidbody* Collider::AttachedRigidbody() const {
    return Object().GetComponent<Rigidbody>();
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(Object().GetEngine())) world->Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

}  // namespace host
