#include "host/physics/internal/bullet_world.h"

#include <bit>
#include <cstdint>

#include "host/core/game_object.h"

namespace host::physics_internal {
namespace {

int GroupOf(int layer) {
    return static_cast<int>(std::uint32_t{1} << layer);
}

struct WakeBodies final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!object->isStaticOrKinematicObject()) object->activate();
        return true;
    }
};

}  // namespace

bool BulletWorld::LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // Two solids that contacts cannot move need no narrow phase; a trigger still sees either.
    if (a->hasContactResponse() && b->hasContactResponse() && a->isStaticOrKinematicObject() &&
        b->isStaticOrKinematicObject()) {
        return false;
    }
    // The shapes of one object never meet each other.
    return &OwnerOf(*a)->Object() != &OwnerOf(*b)->Object();
}

BulletWorld::BulletWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // Static objects are re-boxed when they move; sleeping ones need no update every step.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(btVector3(0, -9.81f, 0));
}

BulletWorld::~BulletWorld() {
    // The objects belong to their components; only take them out.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i) {
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
    }
}

void BulletWorld::SetMatrix(const LayerCollisionMatrix& matrix) {
    matrix_ = matrix;
    auto& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        const int layer = std::countr_zero(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup));
        WakeTouching(*o);
        proxy->m_collisionFilterMask = static_cast<int>(matrix_.Mask(layer));
        world_->refreshBroadphaseProxy(o);
    }
}

void BulletWorld::AddObject(btCollisionObject& object, int layer) {
    world_->addCollisionObject(&object, GroupOf(layer), static_cast<int>(matrix_.Mask(layer)));
}

void BulletWorld::AddBody(btRigidBody& body, int layer) {
    world_->addRigidBody(&body, GroupOf(layer), static_cast<int>(matrix_.Mask(layer)));
}

void BulletWorld::Remove(btCollisionObject& object) {
    if (object.hasContactResponse()) WakeTouching(object);
    world_->removeCollisionObject(&object);
}

void BulletWorld::SetLayer(btCollisionObject& object, int layer) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    if (object.hasContactResponse()) WakeTouching(object);
    proxy->m_collisionFilterGroup = GroupOf(layer);
    proxy->m_collisionFilterMask = static_cast<int>(matrix_.Mask(layer));
    // A new proxy drops the old pairs and is paired afresh under the new filter.
    world_->refreshBroadphaseProxy(&object);
}

void BulletWorld::MoveStatic(btCollisionObject& object, const btTransform& placement) {
    WakeTouching(object);
    object.setWorldTransform(placement);
    object.setInterpolationWorldTransform(placement);
    world_->updateSingleAabb(&object);
    WakeOverlapping(object);
}

void BulletWorld::ShapeChanged(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(),
                                                                dispatcher_.get());
    world_->updateSingleAabb(&object);
}

void BulletWorld::WakeTouching(const btCollisionObject& object) {
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        if (m->getBody0() == &object) const_cast<btCollisionObject*>(m->getBody1())->activate();
        if (m->getBody1() == &object) const_cast<btCollisionObject*>(m->getBody0())->activate();
    }
}

void BulletWorld::WakeOverlapping(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    WakeBodies wake;
    broadphase_->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, wake);
}

}  // namespace host::physics_internal
