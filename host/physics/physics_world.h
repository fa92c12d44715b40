// The rigid-body world: a frame stage that steps Bullet once per fixed step, keeps bodies and colliders in
// line with their transforms, and then reports trigger overlaps.
//
// Each fixed step: colliders and bodies enabled since the last step enter the simulation; kinematic
// bodies, static colliders and triggers take their transforms' world placement (when WorldVersion
// changed), shapes follow world scale and objects their layer; Bullet advances exactly one step of the
// fixed delta; dynamic bodies write their placement back to their transforms; then trigger enter/stay
// notifications go to the components of both objects (see TriggerTracker: enter on the first step of an
// overlap, stay on every later step while it lasts).
//
// Construct it after the Engine and destroy it before (it adds and removes itself as a stage).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/frame_stage.h"
#include "host/core/math.h"
#include "host/physics/layer_collision_matrix.h"

class btCollisionObject;
class btTransform;

namespace host {

class Collider;
class Engine;
class GameObject;
class Rigidbody;
class Transform;

namespace physics_internal {
class BulletWorld;
class TriggerTracker;
}  // namespace physics_internal

class PhysicsWorld final : public FrameStage {
  public:
    static constexpr Vec3 DefaultGravity{0.0f, -9.81f, 0.0f};

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // A world on the engine, owned by the caller.
    static std::unique_ptr<PhysicsWorld> Install(Engine& engine);
    // The most recently constructed world that still exists. Worlds end newest first; ending one out
    // of that order stops the process with a message.
    static PhysicsWorld& Current();
    static bool HasCurrent();
    // The world bodies and colliders of `engine`'s objects join: its newest; null when it has none.
    static PhysicsWorld* Of(Engine& engine);

    void SetCollisionMatrix(const LayerCollisionMatrix& matrix);
    const LayerCollisionMatrix& CollisionMatrix() const;
    void SetGravity(Vec3 gravity);
    Vec3 Gravity() const;

    void OnFixedStep(float fixedDelta) override;

    std::uint64_t StepCount() const { return steps_; }
    // Collider pairs overlapping through a trigger after the last step.
    std::size_t TriggerPairCount() const;
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t ColliderCount() const { return colliders_.size(); }

  private:
    friend class Collider;
    friend class Rigidbody;

    // Called by the components.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void TriggerFlagChanged(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void ModeChanged(Rigidbody& body);
    void ApplyMode(Rigidbody& body);

    // A collider destroyed while its shape is parked in a body, or a body destroyed with parked shapes.
    static void LeaveParkedBody(Collider& collider);
    static void Forget(Collider& collider);

    void QueueCollider(Collider& collider);
    void QueueShedding(Rigidbody& body);
    void ShedLeftColliders();
    // Takes the collider's shape out of its body's compound (parked or not); the body's mass follows.
    static void TakeShapeOut(Collider& collider);
    static void ReleaseShapes(Rigidbody& body);
    static void ScanAtEntry(const GameObject& object);
    bool KeepsParkedShapes(const Rigidbody& body) const;
    void Defer(Rigidbody& body);
    void FlushDeferred();
    void AdoptRunningComponents();
    void EnterPending();
    void EnterSimulation(Rigidbody& body);
    void Place(Collider& collider);
    void AttachToBody(Collider& collider, Rigidbody& body);
    void DetachFromBody(Collider& collider);
    void Detach(Collider& collider);
    void RebuildShape(Collider& collider, Vec3 scale);
    void CreateOwnObject(Collider& collider);
    void PlaceOwnObject(Collider& collider, const Transform& transform);
    Rigidbody* SimulatedBodyOf(const Collider& collider) const;

    void SyncFromTransforms();
    void SyncBody(Rigidbody& body);
    void SyncCollider(Collider& collider);
    void WriteBack();
    void ReportTriggers();
    Collider* ColliderOf(const btCollisionObject& object, int childIndex) const;

    Engine& engine_;
    std::unique_ptr<physics_internal::BulletWorld> bullet_;
    std::unique_ptr<physics_internal::TriggerTracker> triggers_;
    std::vector<Rigidbody*> bodies_;    // running (enabled on an active object)
    std::vector<Collider*> colliders_;  // running
    std::vector<Rigidbody*> pendingBodies_;
    std::vector<Collider*> pendingColliders_;  // null where one left before entering
    std::vector<Rigidbody*> deferred_;         // bodies Bullet still holds for a queued removal or reshape
    std::vector<Rigidbody*> shedding_;         // null where one left before the step
    std::uint64_t steps_ = 0;
    PhysicsWorld* previous_ = nullptr;
    PhysicsWorld* previousOnEngine_ = nullptr;  // the engine's world before this one
};

}  // namespace host
