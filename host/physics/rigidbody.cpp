/*
 * Keeps a Bullet rigid body in step with the mode, mass, damping, gravity and friction set on the
 * component. UpdateMassProperties derives collision shape, inertia, flags and gravity together,
 * and ApplyProperties calls it only when the inputs recorded in massBasis_ have changed. Enabling
 * and disabling the component adds the body to the physics world and removes it; while world_ is
 * null, default gravity stands in for the world's.
 */
#include "host/physics/rigidbody.h"

#include <algorithm>

#include "host/core/fields.h"
#include "host/physics/collider.h"
#include "host/physics/internal/bullet_math.h"
#include "host/physics/internal/bullet_world.h"
#include "host/physics/physics_world.h"

namespace host {
using namespace physics_internal;

namespace {
// Bullet reads a mass of zero as immovable, so SetMass(0) gives 0.0001 and the body stays dynamic.
constexpr float MinMass = 1e-4f;
}

// body_ takes a raw pointer to the compound, so compound_ is declared first: it is built before
// the body and freed after it.
Rigidbody::Rigidbody()
    // A body holds a few shapes: a linear walk over them beats a tree and allocates less per new contact.
    : compound_(std::make_unique<btCompoundShape>(false)),
      body_(std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(mass_, nullptr, compound_.get(), btVector3(0, 0, 0)))) {
    body_->setUserPointer(static_cast<Component*>(this));
    body_->setUserIndex(BodyObject);
    ApplyProperties();
    existing_.fetch_add(1, std::memory_order_relaxed);
}

Rigidbody::~Rigidbody() {
    existing_.fetch_sub(1, std::memory_order_relaxed);
    if (world_) world_->Remove(*this);
    // Parked shapes go with the compound; their colliders stay.
    for (Collider* c : colliders_) PhysicsWorld::Forget(*c);
    // The members are freed after this line, so a removal or reshape still queued in Bullet has to
    // be carried out now.
    if (deferredIn_) deferredIn_->FlushDeferred();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // A sleep asked for earlier does not survive a change of mode. Sleep ignores kinematic bodies,
    // so call it after SetIsKinematic(false).
    sleepAtEntry_ = false;
    if (world_) {
        world_->ModeChanged(*this);
    } else {
        ApplyProperties();
    }
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, MinMass);
    UpdateMassProperties();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    UpdateMassProperties();
}

void Rigidbody::SetDrag(float drag) {
    // Bullet keeps velocity times (1 - damping) per second: 0.05 leaves 95% after one second, and
    // 1.5 is held to 1, a full stop.
    drag_ = std::clamp(drag, 0.0f, 1.0f);
    body_->setDamping(drag_, angularDrag_);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::clamp(drag, 0.0f, 1.0f);
    body_->setDamping(drag_, angularDrag_);
}

Vec3 Rigidbody::Velocity() const {
    return ToVec3(body_->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    body_->setLinearVelocity(ToBt(velocity));
    // A sleeping body is not integrated, so the new velocity would move nothing without this.
    WakeUp();
}

Vec3 Rigidbody::AngularVelocity() const {
    return ToVec3(body_->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    body_->setAngularVelocity(ToBt(velocity));
    WakeUp();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    if (isKinematic_) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides force by mass: 10 units/s² on a mass of 2 becomes a force of 20,
            // which yields 10 again.
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + f);
            break;
    }
    WakeUp();
}

bool Rigidbody::IsSleeping() const {
    return sleepAtEntry_ || body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (isKinematic_) return;
    // A push before entry cancels the waiting sleep, so the body enters awake.
    sleepAtEntry_ = false;
    body_->activate();
}

void Rigidbody::Sleep() {
    if (isKinematic_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    if (inSimulation_) {
        body_->forceActivationState(ISLAND_SLEEPING);
    } else {
        sleepAtEntry_ = true;  // entering resets the activation state
    }
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Of(Object().GetEngine())) world->Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::ApplyProperties() {
    // An unchanged body skips the inertia work. The default basis has mass 0, so the constructor's
    // call goes through.
    if (CurrentMassBasis() != massBasis_) UpdateMassProperties();
    if (isKinematic_) {
        // Kinematic bodies never sleep: Bullet wakes what they touch only while they are awake.
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because setActivationState does not leave DISABLE_DEACTIVATION, the state a
        // formerly kinematic body is in.
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0);
    }
    body_->setDamping(drag_, angularDrag_);
}

Rigidbody::MassBasis Rigidbody::CurrentMassBasis() const {
    // Without gravity the vector is recorded as zero, so a change of the world's gravity costs
    // such a body no recalculation.
    const bool gravity = useGravity_ && !isKinematic_;
    return MassBasis{
        .shapeRevision = compound_->getUpdateRevision(),
        .mass = mass_,
        .kinematic = isKinematic_,
        .gravity = gravity,
        .gravityVector = gravity ? (world_ ? world_->Gravity() : PhysicsWorld::DefaultGravity) : Vec3(0.0f)};
}

void Rigidbody::UpdateMassProperties() {
    // The compound estimates its inertia from these bounds, so they must be fresh before
    // calculateLocalInertia.
    compound_->recalculateLocalAabb();
    // One shape at the body's origin needs no compound: Bullet pairs it with cheaper, pooled algorithms.
    const int count = compound_->getNumChildShapes();
    btCollisionShape* shape = count == 1 && compound_->getChildTransform(0).getOrigin().fuzzyZero()
                                  ? compound_->getChildShape(0)
                                  : compound_.get();
    if (body_->getCollisionShape() != shape) body_->setCollisionShape(shape);
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    if (isKinematic_) {
        body_->setMassProps(0, inertia);
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        if (count == 1) {
            compound_->getChildShape(0)->calculateLocalInertia(mass_, inertia);
        } else if (count > 1) {
            compound_->calculateLocalInertia(mass_, inertia);
        } else {
            // No shape gives no bounds to work from. The ball's 2/5 · m · r² is 0.4 · 0.25 · m =
            // 0.1 · m.
            inertia.setValue(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);  // a solid ball of radius 0.5
        }
        body_->setMassProps(mass_, inertia);
    }
    // setMassProps marks a massless body static; a kinematic body is moving geometry, not fixed.
    body_->setCollisionFlags(flags);
    body_->updateInertiaTensor();
    const bool gravity = useGravity_ && !isKinematic_;
    // A Bullet world overwrites a body's gravity when it is added unless this flag is set; without
    // it a floating body would start to fall.
    body_->setFlags(gravity ? body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                            : body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(gravity ? ToBt(world_ ? world_->Gravity() : PhysicsWorld::DefaultGravity)
                              : btVector3(0, 0, 0));
    massBasis_ = CurrentMassBasis();
}

void Rigidbody::ApplyFrictions() {
    // Bullet has one friction per body, not per child shape: colliders with 0.2 and 0.6 give 0.6
    // overall. No colliders gives the default friction and no rolling friction.
    float friction = 0.0f;
    float rolling = 0.0f;
    for (const Collider* c : colliders_) {
        friction = std::max(friction, c->Friction());
        rolling = std::max(rolling, c->RollingFriction());
    }
    if (colliders_.empty()) friction = Collider::DefaultFriction;
    body_->setFriction(friction);
    body_->setRollingFriction(rolling);
    body_->setSpinningFriction(rolling);
}

void Rigidbody::Describe(Fields<Rigidbody>& f) {
    f.Optional("isKinematic", &Rigidbody::isKinematic_)
        .Optional("mass", &Rigidbody::mass_)
        .Optional("useGravity", &Rigidbody::useGravity_)
        .Optional("drag", &Rigidbody::drag_)
        .Optional("angularDrag", &Rigidbody::angularDrag_);
    // Loading fills the fields without the setters' clamping, so bad values are rejected here: a
    // mass of 0 fails, where SetMass(0) would raise it.
    f.Check([](Rigidbody& b, LoadContext& ctx) {
        if (b.mass_ <= 0) {
            FieldScope scope(ctx, "mass");
            ctx.Fail("must be positive");
        }
        for (auto [name, value] : {std::pair{"drag", b.drag_}, std::pair{"angularDrag", b.angularDrag_}}) {
            if (value < 0 || value > 1) {
                FieldScope scope(ctx, name);
                ctx.Fail("must be between 0 and 1");
            }
        }
    });
}

}  // namespace host
