#include "host/physics/internal/bullet_world.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "host/core/game_object.h"
#include "host/physics/internal/bullet_memory.h"

namespace host::physics_internal {
namespace {

// Before any Bullet object of the program exists.
const bool bulletMemoryInstalled = (InstallRecycledBulletMemory(), true);

int GroupOf(int layer) {
    return static_cast<int>(std::uint32_t{1} << layer);
}

// What a queued object is waiting for (its user index 2; 0 when nothing is queued for it).
// From this many bodies leaving at once, their proxies leave the trees in one pass
// (Broadphase::DestroyProxies).
constexpr std::size_t BulkExitFrom = 256;

enum DeferredMark : int {
    NoMark = 0,
    ReshapedMark = 1,
    LeavingMark = 2,
};

int MarkOf(const btCollisionObject& object) {
    return object.getUserIndex2();
}

int MarkOf(const btBroadphaseProxy* proxy) {
    return MarkOf(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Removes the pairs of leaving objects (with their contact data) and drops the contact data of reshaped ones.
struct SweepPairs final : btOverlapCallback {
    btOverlappingPairCache* cache = nullptr;
    btDispatcher* dispatcher = nullptr;

    bool processOverlap(btBroadphasePair& pair) override {
        const int a = MarkOf(pair.m_pProxy0);
        const int b = MarkOf(pair.m_pProxy1);
        if (a == LeavingMark || b == LeavingMark) return true;
        if (a == ReshapedMark || b == ReshapedMark) cache->cleanOverlappingPair(pair, dispatcher);
        return false;
    }
};

// Adds the pair of two overlapping leaves, as the broadphase does when it searches its trees itself.
struct PairLeaves final : btDbvt::ICollide {
    explicit PairLeaves(btDbvtBroadphase& broadphase) : broadphase(broadphase) {}
    btDbvtBroadphase& broadphase;

    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;
        auto* pa = static_cast<btDbvtProxy*>(a->data);
        auto* pb = static_cast<btDbvtProxy*>(b->data);
        if (pa > pb) std::swap(pa, pb);
        broadphase.m_paircache->addOverlappingPair(pa, pb);
        ++broadphase.m_newpairs;
    }
};

// The bits of a 10-bit value spread to every third place.
std::uint32_t SpreadBits(std::uint32_t v) {
    v = (v | (v << 16)) & 0x030000FFu;
    v = (v | (v << 8)) & 0x0300F00Fu;
    v = (v | (v << 4)) & 0x030C30C3u;
    v = (v | (v << 2)) & 0x09249249u;
    return v;
}

// `node` takes `left` and `right` as its children, and the volume around both.
void Adopt(btDbvtNode* node, btDbvtNode* left, btDbvtNode* right) {
    node->childs[0] = left;
    node->childs[1] = right;
    left->parent = node;
    right->parent = node;
    Merge(left->volume, right->volume, node->volume);
}

// A balanced tree over leaves laid out along a space-filling curve, with nodes as Bullet makes them.
btDbvtNode* BuildSubtree(const std::vector<std::pair<std::uint64_t, btDbvtNode*>>& leaves, std::size_t begin,
                         std::size_t end) {
    if (end - begin == 1) return leaves[begin].second;
    const std::size_t middle = begin + (end - begin) / 2;
    btDbvtNode* left = BuildSubtree(leaves, begin, middle);
    btDbvtNode* right = BuildSubtree(leaves, middle, end);
    auto* node = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    node->parent = nullptr;
    Adopt(node, left, right);
    return node;
}

// Marks a proxy taken out of its stage list and about to go.
constexpr int LeavingStage = -1;

// The subtree without the leaves of leaving proxies: a node left with one child gives way to it.
btDbvtNode* WithoutLeaving(btDbvtNode* node, int& removed) {
    if (node->isleaf()) {
        if (static_cast<const btDbvtProxy*>(node->data)->stage != LeavingStage) return node;
        btAlignedFree(node);
        ++removed;
        return nullptr;
    }
    btDbvtNode* a = WithoutLeaving(node->childs[0], removed);
    btDbvtNode* b = WithoutLeaving(node->childs[1], removed);
    if (a && b) {
        if (a != node->childs[0] || b != node->childs[1]) Adopt(node, a, b);
        return node;
    }
    btAlignedFree(node);
    return a ? a : b;
}

struct WakeBodies final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!object->isStaticOrKinematicObject()) object->activate();
        return true;
    }
};

}  // namespace

Dispatcher::Dispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    triggerOverlaps.reserve(256);  // a crowded scene's worth: no allocation in play
    setNearCallback(&Dispatcher::NearCallback);
}

void Dispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                              const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->hasContactResponse() && b->hasContactResponse()) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (!dispatcher.needsCollision(a, b)) return;
    AppendOverlaps(*a, *b, static_cast<Dispatcher&>(dispatcher).triggerOverlaps);
}

void DynamicsWorld::ForgetRemovedBodies() {
    int kept = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getBroadphaseHandle()) m_nonStaticRigidBodies[kept++] = body;
    }
    m_nonStaticRigidBodies.resize(kept);
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int group, int mask, btDispatcher* dispatcher) {
    const btScalar pad = padEntering ? gContactBreakingThreshold + gDbvtMargin : btScalar(0);
    const btVector3 padding(pad, pad, pad);
    if (!bulk_) {
        Settle();
        return btDbvtBroadphase::createProxy(aabbMin - padding, aabbMax + padding, shapeType, userPtr, group,
                                             mask, dispatcher);
    }
    // Alone in an empty moving tree the new leaf becomes its root at once; Settle joins it to the others.
    btDbvt& moving = m_sets[DYNAMIC_SET];
    btDbvtNode* root = std::exchange(moving.m_root, nullptr);
    const int leaves = std::exchange(moving.m_leaves, 0);
    auto* proxy = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(
        aabbMin - padding, aabbMax + padding, shapeType, userPtr, group, mask, dispatcher));
    waiting_.push_back(proxy->leaf);
    moving.m_root = root;
    moving.m_leaves = leaves + 1;
    return proxy;
}

void Broadphase::BeginBulkEntry() {
    // New leaves are paired by the batch's own search, not each against the trees as it enters.
    btAssert(m_deferedcollide);
    bulk_ = true;
}

void Broadphase::EndBulkEntry() {
    Settle();
    bulk_ = false;
}

void Broadphase::Settle() {
    if (waiting_.empty()) return;
    // Leaves sorted along a Morton curve over their centres, then split in halves: a shallow tree whose
    // close leaves share close subtrees, built in one sort.
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    for (const btDbvtNode* leaf : waiting_) {
        low.setMin(leaf->volume.Center());
        high.setMax(leaf->volume.Center());
    }
    const btVector3 extent = high - low;
    btVector3 scale(0, 0, 0);
    for (int axis = 0; axis < 3; ++axis) {
        if (extent[axis] > 0) scale[axis] = btScalar(1023) / extent[axis];
    }
    keyed_.clear();
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        const btVector3 q = (waiting_[i]->volume.Center() - low) * scale;
        const std::uint32_t code = SpreadBits(static_cast<std::uint32_t>(q.x())) |
                                   (SpreadBits(static_cast<std::uint32_t>(q.y())) << 1) |
                                   (SpreadBits(static_cast<std::uint32_t>(q.z())) << 2);
        // The entry order breaks ties, so that the tree does not depend on where the nodes sit in memory.
        keyed_.emplace_back((std::uint64_t{code} << 32) | i, waiting_[i]);
    }
    std::sort(keyed_.begin(), keyed_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    btDbvtNode* subtree = BuildSubtree(keyed_, 0, keyed_.size());
    waiting_.clear();
    btDbvt& moving = m_sets[DYNAMIC_SET];
    if (!moving.m_root) {
        moving.m_root = subtree;
        return;
    }
    auto* root = new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
    root->parent = nullptr;
    root->childs[0] = moving.m_root;
    root->childs[1] = subtree;
    moving.m_root->parent = root;
    subtree->parent = root;
    Merge(root->childs[0]->volume, subtree->volume, root->volume);
    moving.m_root = root;
}

void Broadphase::DestroyProxies(std::span<btRigidBody* const> leaving) {
    Settle();
    for (btRigidBody* body : leaving) {
        auto* proxy = static_cast<btDbvtProxy*>(body->getBroadphaseHandle());
        btDbvtProxy*& list = m_stageRoots[proxy->stage];
        if (proxy->links[0]) {
            proxy->links[0]->links[1] = proxy->links[1];
        } else {
            list = proxy->links[1];
        }
        if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
        proxy->stage = LeavingStage;
    }
    for (btDbvt& tree : m_sets) {
        if (!tree.m_root) continue;
        int removed = 0;
        tree.m_root = WithoutLeaving(tree.m_root, removed);
        if (tree.m_root) tree.m_root->parent = nullptr;
        tree.m_leaves -= removed;
    }
    for (btRigidBody* body : leaving) {
        btAlignedFree(body->getBroadphaseHandle());
        body->setBroadphaseHandle(nullptr);
    }
    m_needcleanup = true;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    Settle();
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    Settle();
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& callback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
    Settle();
    btDbvtBroadphase::rayTest(rayFrom, rayTo, callback, aabbMin, aabbMax);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                          btBroadphaseAabbCallback& callback) {
    Settle();
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    Settle();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    const_cast<Broadphase*>(this)->Settle();
    btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
}

void Broadphase::resetPool(btDispatcher* dispatcher) {
    Settle();
    btDbvtBroadphase::resetPool(dispatcher);
}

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
      dispatcher_(std::make_unique<Dispatcher>(configuration_.get())),
      broadphase_(std::make_unique<Broadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             configuration_.get())) {
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // Static objects are re-boxed when they move; sleeping ones need no update every step.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(btVector3(0, -9.81f, 0));
}

BulletWorld::~BulletWorld() {
    FlushDeferred();
    // The objects belong to their components; only take them out.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i) {
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
    }
}

void BulletWorld::SetMatrix(const LayerCollisionMatrix& matrix) {
    FlushDeferred();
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
    FlushDeferred();
    world_->addCollisionObject(&object, GroupOf(layer), static_cast<int>(matrix_.Mask(layer)));
}

void BulletWorld::AddBody(btRigidBody& body, int layer) {
    FlushDeferred();
    broadphase_->padEntering = true;
    world_->addRigidBody(&body, GroupOf(layer), static_cast<int>(matrix_.Mask(layer)));
    broadphase_->padEntering = false;
}

void BulletWorld::Remove(btCollisionObject& object) {
    FlushDeferred();
    if (object.hasContactResponse()) WakeTouching(object);
    world_->removeCollisionObject(&object);
}

void BulletWorld::RemoveLater(btRigidBody& body) {
    if (MarkOf(body) != LeavingMark) leaving_.push_back(&body);
    body.setUserIndex2(LeavingMark);
}

void BulletWorld::ReshapedLater(btRigidBody& body) {
    if (MarkOf(body) != NoMark) return;  // queued already
    body.setUserIndex2(ReshapedMark);
    reshaped_.push_back(&body);
}

void BulletWorld::FlushDeferred() {
    if (!HasDeferred()) return;
    // What touched a queued solid wakes: one pass over the manifolds for all of them.
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (MarkOf(*a) != NoMark && a->hasContactResponse()) const_cast<btCollisionObject*>(b)->activate();
        if (MarkOf(*b) != NoMark && b->hasContactResponse()) const_cast<btCollisionObject*>(a)->activate();
    }
    // One pass over the pairs for all of them.
    SweepPairs sweep;
    sweep.cache = broadphase_->getOverlappingPairCache();
    sweep.dispatcher = dispatcher_.get();
    sweep.cache->processAllOverlappingPairs(&sweep, dispatcher_.get());
    if (leaving_.size() >= BulkExitFrom) {
        broadphase_->DestroyProxies(leaving_);
        for (btRigidBody* body : leaving_) {
            body->setUserIndex2(NoMark);
            world_->btCollisionWorld::removeCollisionObject(body);  // no proxy left: only the world's list
        }
        world_->ForgetRemovedBodies();
        leaving_.clear();
    } else if (!leaving_.empty()) {
        // The leaving proxies have no pair left: Bullet's own per-proxy scans of the pair cache would find
        // nothing, so they run against an empty cache.
        btNullPairCache none;
        btOverlappingPairCache* pairs = broadphase_->m_paircache;
        broadphase_->m_paircache = &none;
        for (btRigidBody* body : leaving_) {
            body->setUserIndex2(NoMark);
            world_->btCollisionWorld::removeCollisionObject(body);
        }
        broadphase_->m_paircache = pairs;
        world_->ForgetRemovedBodies();
        leaving_.clear();
    }
    for (btRigidBody* body : reshaped_) {
        if (MarkOf(*body) != ReshapedMark) continue;  // it left
        body->setUserIndex2(NoMark);
        world_->updateSingleAabb(body);
    }
    reshaped_.clear();
}

void BulletWorld::BeginBatchEntry(bool bulk) {
    FlushDeferred();
    broadphase_->m_deferedcollide = true;
    if (bulk) broadphase_->BeginBulkEntry();
}

void BulletWorld::EndBatchEntry() {
    broadphase_->EndBulkEntry();
    broadphase_->m_deferedcollide = false;
    // Every proxy added or moved since the start sits in the moving tree. Pairs known already are only
    // looked up: the cache holds every pair of overlapping leaves, so no other pair appears.
    btDbvt& moving = broadphase_->m_sets[btDbvtBroadphase::DYNAMIC_SET];
    btDbvt& resting = broadphase_->m_sets[btDbvtBroadphase::FIXED_SET];
    PairLeaves pairs(*broadphase_);
    moving.collideTTpersistentStack(moving.m_root, resting.m_root, pairs);
    moving.collideTTpersistentStack(moving.m_root, moving.m_root, pairs);
}

void BulletWorld::SetLayer(btCollisionObject& object, int layer) {
    FlushDeferred();
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    if (object.hasContactResponse()) WakeTouching(object);
    proxy->m_collisionFilterGroup = GroupOf(layer);
    proxy->m_collisionFilterMask = static_cast<int>(matrix_.Mask(layer));
    // A new proxy drops the old pairs and is paired afresh under the new filter.
    world_->refreshBroadphaseProxy(&object);
}

void BulletWorld::MoveStatic(btCollisionObject& object, const btTransform& placement) {
    FlushDeferred();
    WakeTouching(object);
    object.setWorldTransform(placement);
    object.setInterpolationWorldTransform(placement);
    world_->updateSingleAabb(&object);
    WakeOverlapping(object);
}

void BulletWorld::ShapeChanged(btCollisionObject& object) {
    FlushDeferred();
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
