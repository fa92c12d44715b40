// The Bullet objects of one physics world and the few operations the world needs on them (private to
// host/physics).
//
// Layers become broadphase groups (one bit) and masks (the matrix row). Bullet would pair static or
// kinematic objects with triggers only if told: the filter keeps every pair the matrix allows except two
// solids that contacts cannot move, so triggers see static and kinematic bodies too. A pair with a
// trigger gets no contact manifold: the step only finds whether its shapes overlap (see trigger_overlap.h),
// and the overlaps are read after it.
//
// Bodies leaving the world, or losing a shape, are queued and handled together (FlushDeferred): Bullet
// would scan every contact manifold and, twice, every overlapping pair for each of them, which makes a
// reset of N obstacles cost N times the pairs. The batch takes one pass over each. Every other operation,
// and the step, flushes the queue first, so Bullet never sees a stale pair.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "host/core/component.h"
#include "host/physics/internal/trigger_overlap.h"
#include "host/physics/layer_collision_matrix.h"

namespace host::physics_internal {

// What a Bullet object's user pointer is (a Component in both cases).
enum ObjectKind : int {
    ColliderObject = 1,  // a static solid or trigger owned by one Collider
    BodyObject = 2,      // a Rigidbody; its shape, or each child of its compound, carries its Collider
};

// Bullet's world with a batched removal from its list of non-static bodies (a linear search per body).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // Forgets, in one pass, the non-static bodies that are no longer in the broadphase.
    void ForgetRemovedBodies();
};

// Bullet's dispatcher, with the overlaps of the pairs with a trigger found in the last step.
class Dispatcher final : public btCollisionDispatcher {
  public:
    explicit Dispatcher(btCollisionConfiguration* configuration);
    std::vector<ShapeOverlap> triggerOverlaps;  // keeps its capacity

  private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
};

// Bullet's tree broadphase, able to give a body entering the box it would get at its first step, and to
// take many new leaves into its moving tree in one build.
class Broadphase final : public btDbvtBroadphase {
  public:
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;

    // While set, new proxies are padded by what a step adds to a box (the contact threshold and the
    // tree's margin): the first step then finds that the box still fits, instead of moving every new
    // leaf and searching both trees for it a second time.
    bool padEntering = false;
    // Between these, new leaves wait outside the moving tree and then join it as one subtree built over
    // them all: inserting them one by one walks the tree from its root for each. Any other use of the
    // broadphase settles them first.
    void BeginBulkEntry();
    void EndBulkEntry();
    void Settle();
    // Takes the proxies of many leaving objects out of both trees in one pass over each, instead of a walk
    // up from each leaf. Their pairs must be gone already.
    void DestroyProxies(std::span<btRigidBody* const> leaving);

  private:
    bool bulk_ = false;
    std::vector<btDbvtNode*> waiting_;  // keeps its capacity
    std::vector<std::pair<std::uint64_t, btDbvtNode*>> keyed_;
};

class BulletWorld {
  public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void SetGravity(const btVector3& gravity) { world_->setGravity(gravity); }
    btVector3 Gravity() const { return world_->getGravity(); }
    const LayerCollisionMatrix& Matrix() const { return matrix_; }
    void SetMatrix(const LayerCollisionMatrix& matrix);

    void AddObject(btCollisionObject& object, int layer);
    void AddBody(btRigidBody& body, int layer);
    // Wakes what the object was touching, then takes it out (rigid bodies too).
    void Remove(btCollisionObject& object);
    // As Remove, for a rigid body, at the next flush. The body must stay alive until then.
    void RemoveLater(btRigidBody& body);
    // A body's compound lost a shape: what it touched wakes and its contact data goes at the next flush.
    void ReshapedLater(btRigidBody& body);
    // Does the queued removals and reshapes.
    void FlushDeferred();
    bool HasDeferred() const { return !leaving_.empty() || !reshaped_.empty(); }
    // Room for `bodies` queued removals and reshapes.
    void ReserveDeferred(std::size_t bodies) {
        leaving_.reserve(bodies);
        reshaped_.reserve(bodies);
    }
    void SetLayer(btCollisionObject& object, int layer);

    // Many objects entering at once: between these, additions skip their own search of the trees, and
    // the end pairs all of them in one search of the moving tree against itself and the resting one.
    // With `bulk`, their leaves also join the moving tree in one build (see Broadphase).
    void BeginBatchEntry(bool bulk = false);
    void EndBatchEntry();

    // A static solid was placed anew: bodies resting on it, or now overlapping it, wake up.
    void MoveStatic(btCollisionObject& object, const btTransform& placement);
    void UpdateAabb(btCollisionObject& object) {
        FlushDeferred();
        world_->updateSingleAabb(&object);
    }
    // The object's shape was replaced or resized: cached contact data for it is dropped.
    void ShapeChanged(btCollisionObject& object);

    void WakeTouching(const btCollisionObject& object);
    void WakeOverlapping(const btCollisionObject& object);

    void Step(float dt) {
        FlushDeferred();
        dispatcher_->triggerOverlaps.clear();
        world_->stepSimulation(dt, 0);
    }

    // The overlapping shapes of the pairs with a trigger on at least one side, at the last step.
    const std::vector<ShapeOverlap>& TriggerOverlaps() const { return dispatcher_->triggerOverlaps; }

    static Component* OwnerOf(const btCollisionObject& object) {
        return static_cast<Component*>(object.getUserPointer());
    }

  private:
    struct LayerFilter final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    LayerCollisionMatrix matrix_ = LayerCollisionMatrix::AllCollide();
    LayerFilter filter_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<Broadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> world_;
    std::vector<btRigidBody*> leaving_;  // keeps its capacity: no allocation per reset
    std::vector<btRigidBody*> reshaped_;
};

}  // namespace host::physics_internal
