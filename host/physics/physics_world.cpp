#include "host/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <utility>

#include "host/core/current_stack.h"
#include "host/core/engine.h"
#include "host/physics/collider.h"
#include "host/physics/internal/bullet_math.h"
#include "host/physics/internal/bullet_world.h"
#include "host/physics/internal/trigger_tracker.h"
#include "host/physics/rigidbody.h"

namespace host {
using namespace physics_internal;

namespace {
CurrentStack<PhysicsWorld> g_worlds;

// Each engine's newest world, kept by the engine.
struct EngineWorld {
    PhysicsWorld* world = nullptr;
};

// Batches of bodies entering at once from this size on enter scattered, and are paired in one search.
constexpr std::size_t ScatteredEntryFrom = 64;
// From this many bodies entering at once, their leaves join the broadphase tree in one build: one by one,
// each walks the tree from its root, which at thousands costs more than the step that follows.
constexpr std::size_t BulkEntryFrom = 256;

// With 3 bits, the values 0 to 7 become 0, 4, 2, 6, 1, 5, 3, 7: neighbours in the input land far
// apart.
std::size_t ReverseBits(std::size_t value, int bits) {
    std::size_t out = 0;
    for (int i = 0; i < bits; ++i, value >>= 1) out = (out << 1) | (value & 1);
    return out;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      bullet_(std::make_unique<BulletWorld>()),
      triggers_(std::make_unique<TriggerTracker>()),
      previous_(g_worlds.Push(*this)),
      previousOnEngine_(std::exchange(engine.State<EngineWorld>().world, this)) {
    engine_.AddStage(*this);
    AdoptRunningComponents();
}

PhysicsWorld::~PhysicsWorld() {
    engine_.RemoveStage(*this);
    FlushDeferred();
    for (Collider* c : colliders_) {
        if (c->body_) DetachFromBody(*c);
        if (c->object_) {
            bullet_->Remove(*c->object_);
            c->object_.reset();
        }
        c->world_ = nullptr;
        c->pending_ = false;
    }
    for (Rigidbody* b : bodies_) {
        if (b->inSimulation_) bullet_->Remove(*b->body_);
        b->inSimulation_ = false;
        b->world_ = nullptr;
        b->pending_ = false;
        b->shedQueued_ = false;
        b->scanAtEntry_ = true;
    }
    shedding_.clear();
    FlushDeferred();  // detaching above queued reshapes
    engine_.State<EngineWorld>().world = previousOnEngine_;
    g_worlds.Pop(*this, previous_, "host::PhysicsWorld");
}

std::unique_ptr<PhysicsWorld> PhysicsWorld::Install(Engine& engine) {
    return std::make_unique<PhysicsWorld>(engine);
}

PhysicsWorld& PhysicsWorld::Current() {
    assert(g_worlds.Top() && "No host::PhysicsWorld exists: install one on the engine first");
    return *g_worlds.Top();
}

bool PhysicsWorld::HasCurrent() {
    return g_worlds.Top() != nullptr;
}

PhysicsWorld* PhysicsWorld::Of(Engine& engine) {
    return engine.State<EngineWorld>().world;
}

void PhysicsWorld::AdoptRunningComponents() {
    // Components enabled before the world existed join it now.
    for (Rigidbody* b : engine_.FindComponents<Rigidbody>()) {
        if (b->IsActiveAndEnabled()) Add(*b);
    }
    for (Collider* c : engine_.FindComponents<Collider>()) {
        if (c->IsActiveAndEnabled()) Add(*c);
    }
}

void PhysicsWorld::SetCollisionMatrix(const LayerCollisionMatrix& matrix) {
    bullet_->SetMatrix(matrix);
}

const LayerCollisionMatrix& PhysicsWorld::CollisionMatrix() const {
    return bullet_->Matrix();
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    bullet_->SetGravity(ToBt(gravity));
    for (Rigidbody* b : bodies_) b->UpdateMassProperties();
}

Vec3 PhysicsWorld::Gravity() const {
    return ToVec3(bullet_->Gravity());
}

std::size_t PhysicsWorld::TriggerPairCount() const {
    return triggers_->PairCount();
}

// ---- registration ----

void PhysicsWorld::Add(Collider& c) {
    if (c.world_ || &c.Object().GetEngine() != &engine_) return;
    c.world_ = this;
    c.worldIndex_ = colliders_.size();
    colliders_.push_back(&c);
    QueueCollider(c);
    // Outside any body's shape: a body of its object looks for it when it enters.
    if (!c.body_) ScanAtEntry(c.Object());
}

void PhysicsWorld::ScanAtEntry(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (auto* b = dynamic_cast<Rigidbody*>(component.get())) b->scanAtEntry_ = true;
    }
}

void PhysicsWorld::QueueCollider(Collider& c) {
    c.pending_ = true;
    // Lets Remove clear the entry without a search. The slot number is good until EnterPending
    // empties the list.
    c.pendingSlot_ = pendingColliders_.size();
    pendingColliders_.push_back(&c);
}

void PhysicsWorld::FlushDeferred() {
    bullet_->FlushDeferred();
    for (Rigidbody* b : deferred_) b->deferredIn_ = nullptr;
    deferred_.clear();
}

void PhysicsWorld::Defer(Rigidbody& b) {
    // A body is listed once, however many changes are queued for it. BulletWorld also flushes its
    // own queue before other operations without touching this list, so a body can stay listed
    // after its Bullet work is done.
    if (b.deferredIn_) return;
    b.deferredIn_ = this;
    deferred_.push_back(&b);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world_ != this) return;
    if (c.pending_) {
        // The slot is left empty rather than searched for and erased: a reset takes back thousands.
        pendingColliders_[c.pendingSlot_] = nullptr;
        c.pending_ = false;
    }
    if (c.body_ && !c.Object().ActiveInHierarchy()) {
        // Its object is going inactive, so its body most likely leaves in the same pass: the shape stays
        // parked in the body rather than being taken out and the mass worked out again for nothing. A body
        // still running at the next step lets go of it then.
        Rigidbody& b = *c.body_;
        if (b.world_ == this && b.inSimulation_) QueueShedding(b);
    } else {
        Detach(c);
    }
    triggers_->Drop(c);
    colliders_[c.worldIndex_] = colliders_.back();
    colliders_[c.worldIndex_]->worldIndex_ = c.worldIndex_;
    colliders_.pop_back();
    c.world_ = nullptr;
}

void PhysicsWorld::QueueShedding(Rigidbody& b) {
    if (b.shedQueued_) return;
    b.shedQueued_ = true;
    b.shedSlot_ = shedding_.size();
    shedding_.push_back(&b);
}

void PhysicsWorld::ShedLeftColliders() {
    // Bodies still running whose colliders left while their object went inactive (it came back during the
    // pass): they let go of those shapes now, as if the colliders had left alone.
    for (std::size_t i = 0; i < shedding_.size(); ++i) {
        Rigidbody* b = shedding_[i];
        if (!b) continue;
        b->shedQueued_ = false;
        for (std::size_t k = b->colliders_.size(); k-- > 0;) {
            Collider* c = b->colliders_[k];
            if (c->world_ != this) DetachFromBody(*c);
        }
    }
    shedding_.clear();
}

void PhysicsWorld::TakeShapeOut(Collider& c) {
    Rigidbody& b = *c.body_;
    b.compound_->removeChildShape(c.shape_.get());
    std::erase(b.colliders_, &c);
    c.body_ = nullptr;
    b.scanAtEntry_ = true;
    b.UpdateMassProperties();
    b.ApplyFrictions();
}

void PhysicsWorld::ReleaseShapes(Rigidbody& b) {
    for (Collider* c : b.colliders_) {
        b.compound_->removeChildShape(c->shape_.get());
        c->body_ = nullptr;
    }
    b.colliders_.clear();
}

void PhysicsWorld::LeaveParkedBody(Collider& c) {
    Rigidbody& b = *c.body_;
    if (b.world_ && b.inSimulation_) {
        b.world_->DetachFromBody(c);
    } else {
        TakeShapeOut(c);
    }
}

void PhysicsWorld::Forget(Collider& c) {
    c.body_ = nullptr;
}

void PhysicsWorld::TriggerFlagChanged(Collider& c) {
    if (c.world_ != this) return;
    // Solids may join a body while triggers always have their own object, so the collider is taken
    // out and placed again at the next step. It stays registered, but its pairs are forgotten, so
    // an overlap that goes on reports enter again.
    Detach(c);
    triggers_->Drop(c);
    if (!c.pending_) QueueCollider(c);
}

void PhysicsWorld::Add(Rigidbody& b) {
    if (b.world_ || &b.Object().GetEngine() != &engine_) return;
    b.world_ = this;
    b.worldIndex_ = bodies_.size();
    bodies_.push_back(&b);
    // The lists of bodies waiting for something can hold every body there is (bodies that left wait
    // beside those running): they grow as bodies are made, not in a frame in which more wait than ever.
    const std::size_t existing = Rigidbody::existing_.load(std::memory_order_relaxed);
    if (deferred_.capacity() < existing) {
        const std::size_t room = std::max(existing, 2 * deferred_.capacity());
        deferred_.reserve(room);
        shedding_.reserve(room);
        bullet_->ReserveDeferred(room);
    }
    b.pending_ = true;
    b.pendingSlot_ = pendingBodies_.size();
    pendingBodies_.push_back(&b);
}

void PhysicsWorld::Remove(Rigidbody& b) {
    if (b.world_ != this) return;
    if (b.pending_) {
        pendingBodies_[b.pendingSlot_] = nullptr;
        b.pending_ = false;
    }
    if (b.inSimulation_) {
        // Taken out with the others leaving before the next step.
        bullet_->RemoveLater(*b.body_);
        Defer(b);
        b.inSimulation_ = false;
    }
    if (b.shedQueued_) {
        shedding_[b.shedSlot_] = nullptr;
        b.shedQueued_ = false;
    }
    // Colliders that left, or whose object is going inactive with it, stay parked in its shape. The others
    // stay in play as static ones and are placed again at the next step; so is a parked one still running
    // then (its object came back during the pass). The mass is worked out again when the body enters.
    const bool leavingTogether = !b.Object().ActiveInHierarchy();
    const std::size_t held = std::erase_if(b.colliders_, [&](Collider* c) {
        if (c->world_ != this) return false;
        if (!c->pending_) QueueCollider(*c);
        if (leavingTogether) return false;
        b.compound_->removeChildShape(c->shape_.get());
        c->body_ = nullptr;
        b.scanAtEntry_ = true;
        return true;
    });
    if (held > 0) b.UpdateMassProperties();
    bodies_[b.worldIndex_] = bodies_.back();
    bodies_[b.worldIndex_]->worldIndex_ = b.worldIndex_;
    bodies_.pop_back();
    b.world_ = nullptr;
    b.awake_ = false;
    b.sleepAtEntry_ = false;
    b.modePending_ = false;
}

void PhysicsWorld::ModeChanged(Rigidbody& b) {
    if (!b.inSimulation_) {
        b.ApplyProperties();
        return;
    }
    // Taken out and put back at the next step, with the layer it has then: a swallowed obstacle turns
    // kinematic and changes layer at once, and each alone would renew its broadphase entry.
    b.modePending_ = true;
}

void PhysicsWorld::ApplyMode(Rigidbody& b) {
    b.modePending_ = false;
    // Bullet keeps static, kinematic and dynamic bodies in different lists: take it out and put it back.
    bullet_->Remove(*b.body_);
    b.ApplyProperties();
    // No velocity from the pose the body had before the switch.
    b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
    b.layer_ = b.Object().Layer();
    bullet_->AddBody(*b.body_, b.layer_);
    b.awake_ = !b.isKinematic_;
}

// ---- entering the simulation ----

void PhysicsWorld::EnterPending() {
    // Bodies first, so that the solid colliders of their objects join them instead of becoming static.
    // Bullet's broadphase tree grows one leaf at a time beside the nearest one: thousands of bodies
    // entering in the order they were laid out (rows of a group) would build a chain as deep as their
    // count. A large batch enters in bit-reversed order, spread over the layout, which keeps it shallow.
    auto enter = [this](Rigidbody* b) {
        if (!b) return;  // left before entering
        b->pending_ = false;
        EnterSimulation(*b);
    };
    const std::size_t count = pendingBodies_.size();
    const bool batch = count + pendingColliders_.size() >= ScatteredEntryFrom;
    if (batch) bullet_->BeginBatchEntry(count >= BulkEntryFrom);
    if (count < ScatteredEntryFrom) {
        for (Rigidbody* b : pendingBodies_) enter(b);
    } else {
        const int bits = std::bit_width(count - 1);
        for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
            const std::size_t slot = ReverseBits(i, bits);
            if (slot < count) enter(pendingBodies_[slot]);
        }
    }
    pendingBodies_.clear();
    for (Collider* c : pendingColliders_) {
        if (!c) continue;
        c->pending_ = false;
        // Parked in a body that stayed away: it goes on without it.
        if (c->body_ && !(c->body_->world_ == this && c->body_->inSimulation_)) TakeShapeOut(*c);
        if (!c->body_ && !c->object_) Place(*c);
    }
    pendingColliders_.clear();
    if (batch) bullet_->EndBatchEntry();
}

bool PhysicsWorld::KeepsParkedShapes(const Rigidbody& b) const {
    if (b.scanAtEntry_) return false;
    for (const Collider* c : b.colliders_) {
        if (c->world_ != this || c->isTrigger_ || c->shapeDirty_ || !c->shape_ ||
            c->Object().GetTransform().LossyScale() != c->builtScale_) {
            return false;
        }
    }
    return true;
}

void PhysicsWorld::EnterSimulation(Rigidbody& b) {
    GameObject& o = b.Object();
    const Transform& t = o.GetTransform();
    if (KeepsParkedShapes(b)) {
        // Back with the colliders it left with, unchanged, and no other: its shape is as it was.
        for (Collider* c : b.colliders_) c->syncedVersion_ = t.WorldVersion();
    } else {
        // The object's solid colliders join in their order, as on a first entry.
        ReleaseShapes(b);
        for (const auto& component : o.Components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            if (!c || c->world_ != this || c->isTrigger_ || c->body_ == &b) continue;
            Detach(*c);
            AttachToBody(*c, b);
        }
        b.scanAtEntry_ = false;
    }
    b.ApplyProperties();
    const btTransform pose = ToBt(t.Position(), t.Rotation());
    b.body_->setCenterOfMassTransform(pose);
    b.body_->setInterpolationWorldTransform(pose);
    b.layer_ = o.Layer();
    b.syncedVersion_ = t.WorldVersion();
    bullet_->AddBody(*b.body_, b.layer_);
    b.inSimulation_ = true;
    b.awake_ = !b.isKinematic_;
    if (std::exchange(b.sleepAtEntry_, false) && b.awake_) {
        b.body_->forceActivationState(ISLAND_SLEEPING);
        b.awake_ = false;
    }
}

Rigidbody* PhysicsWorld::SimulatedBodyOf(const Collider& c) const {
    for (const auto& component : c.Object().Components()) {
        auto* b = dynamic_cast<Rigidbody*>(component.get());
        if (b && b->world_ == this && b->inSimulation_) return b;
    }
    return nullptr;
}

void PhysicsWorld::Place(Collider& c) {
    if (!c.isTrigger_) {
        // Reached when a solid collider arrives after its body entered. The body's shape has
        // grown, so its mass properties, cached contacts and box are renewed.
        if (Rigidbody* b = SimulatedBodyOf(c)) {
            AttachToBody(c, *b);
            b->UpdateMassProperties();
            bullet_->ShapeChanged(*b->body_);
            return;
        }
    }
    CreateOwnObject(c);
}

void PhysicsWorld::AttachToBody(Collider& c, Rigidbody& b) {
    const Transform& t = c.Object().GetTransform();
    const Vec3 scale = t.LossyScale();
    if (c.shapeDirty_ || !c.shape_ || scale != c.builtScale_) RebuildShape(c, scale);
    b.compound_->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c.center_ * scale)),
                               c.shape_.get());
    c.body_ = &b;
    b.colliders_.push_back(&c);
    b.ApplyFrictions();
    c.syncedVersion_ = t.WorldVersion();
}

void PhysicsWorld::DetachFromBody(Collider& c) {
    Rigidbody& b = *c.body_;
    TakeShapeOut(c);
    // What it touched wakes and its contact data goes with the other reshaped bodies before the next step.
    if (b.inSimulation_) {
        bullet_->ReshapedLater(*b.body_);
        Defer(b);
    }
}

void PhysicsWorld::Detach(Collider& c) {
    if (c.body_) DetachFromBody(c);
    if (c.object_) {
        // Bullet holds a plain pointer to the object, so it has to be taken out before it is
        // destroyed.
        bullet_->Remove(*c.object_);
        c.object_.reset();
    }
}

void PhysicsWorld::CreateOwnObject(Collider& c) {
    const Transform& t = c.Object().GetTransform();
    const Vec3 scale = t.LossyScale();
    if (c.shapeDirty_ || !c.shape_ || scale != c.builtScale_) RebuildShape(c, scale);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    object->setUserPointer(static_cast<Component*>(&c));
    object->setUserIndex(ColliderObject);
    object->setFriction(c.friction_);
    object->setRollingFriction(c.rollingFriction_);
    object->setSpinningFriction(c.rollingFriction_);
    const btTransform pose = ToBt(t.TransformPoint(c.center_), t.Rotation());
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    if (c.isTrigger_) {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Awake for good, so that it sees sleeping bodies too.
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);
    }
    c.layer_ = c.Object().Layer();
    c.syncedVersion_ = t.WorldVersion();
    // A solid collider standing alone on an object with a body: the body looks for it when it enters.
    if (!c.isTrigger_) ScanAtEntry(c.Object());
    bullet_->AddObject(*object, c.layer_);
    c.object_ = std::move(object);
    if (!c.isTrigger_) bullet_->WakeOverlapping(*c.object_);
}

void PhysicsWorld::RebuildShape(Collider& c, Vec3 scale) {
    // Mirrored objects have negative scales, but a shape needs positive sizes. The signed scale
    // still sets the child offset and builtScale_, so a flip from 2 to -2 rebuilds and moves the
    // child to the other side.
    std::unique_ptr<btCollisionShape> shape = c.BuildShape(glm::abs(scale));
    shape->setUserPointer(&c);  // names the collider of a compound child
    if (c.body_) {
        Rigidbody& b = *c.body_;
        // The old child leaves before the assignment below destroys its shape, or the compound
        // would point at freed memory.
        b.compound_->removeChildShape(c.shape_.get());
        c.shape_ = std::move(shape);
        b.compound_->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c.center_ * scale)),
                                   c.shape_.get());
        b.UpdateMassProperties();
        if (b.inSimulation_) bullet_->ShapeChanged(*b.body_);
    } else if (c.object_) {
        // The object switches to the new shape before the next line destroys the old one.
        c.object_->setCollisionShape(shape.get());
        c.shape_ = std::move(shape);
        bullet_->ShapeChanged(*c.object_);
    } else {
        c.shape_ = std::move(shape);
    }
    c.builtScale_ = scale;
    c.shapeDirty_ = false;
}

// ---- the step ----

void PhysicsWorld::OnFixedStep(float fixedDelta) {
    ShedLeftColliders();
    EnterPending();
    SyncFromTransforms();
    bullet_->Step(fixedDelta);
    ++steps_;
    WriteBack();
    ReportTriggers();
}

void PhysicsWorld::SyncFromTransforms() {
    for (Rigidbody* b : bodies_) SyncBody(*b);
    for (Collider* c : colliders_) SyncCollider(*c);
}

void PhysicsWorld::SyncBody(Rigidbody& b) {
    if (!b.inSimulation_) return;
    if (b.modePending_) ApplyMode(b);
    const GameObject& o = b.Object();
    if (o.Layer() != b.layer_) {
        b.layer_ = o.Layer();
        bullet_->SetLayer(*b.body_, b.layer_);
    }
    const Transform& t = o.GetTransform();
    const std::uint64_t version = t.WorldVersion();
    if (version == b.syncedVersion_) return;
    b.syncedVersion_ = version;
    const btTransform pose = ToBt(t.Position(), t.Rotation());
    if (b.isKinematic_) {
        // Bullet derives the kinematic velocity from the move, so that the body pushes what it meets.
        b.body_->setWorldTransform(pose);
    } else {
        b.body_->setCenterOfMassTransform(pose);
        b.body_->activate(true);
    }
}

void PhysicsWorld::SyncCollider(Collider& c) {
    const Transform& t = c.Object().GetTransform();
    const std::uint64_t version = t.WorldVersion();
    if (version != c.syncedVersion_ || c.shapeDirty_) {
        c.syncedVersion_ = version;
        const Vec3 scale = t.LossyScale();
        // For a collider on a body, only this matters: its position follows the body, which
        // SyncBody has placed.
        if (c.shapeDirty_ || scale != c.builtScale_) RebuildShape(c, scale);
        if (c.object_) PlaceOwnObject(c, t);
    }
    if (c.object_ && c.Object().Layer() != c.layer_) {
        c.layer_ = c.Object().Layer();
        bullet_->SetLayer(*c.object_, c.layer_);
    }
}

void PhysicsWorld::PlaceOwnObject(Collider& c, const Transform& t) {
    const btTransform pose = ToBt(t.TransformPoint(c.center_), t.Rotation());
    if (c.isTrigger_) {
        c.object_->setWorldTransform(pose);
        // Moving a trigger wakes nothing, unlike a solid, which may carry or push bodies.
        bullet_->UpdateAabb(*c.object_);
    } else {
        bullet_->MoveStatic(*c.object_, pose);
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* b : bodies_) {
        if (!b->inSimulation_ || b->isKinematic_) continue;
        const bool active = b->body_->isActive();
        // awake_ holds the activity after the previous step, so a body that falls asleep in this
        // one still gets its final pose written once. After that it is skipped until it wakes.
        if (active || b->awake_) {
            Transform& t = b->Object().GetTransform();
            const btTransform& pose = b->body_->getWorldTransform();
            t.SetPosition(ToVec3(pose.getOrigin()));
            t.SetRotation(ToQuat(pose.getRotation()));
            // Read after both setters, so that it covers the changes made here. Without recording
            // it, the next SyncBody would take this write for an outside move, teleport the body
            // and wake it every step.
            const std::uint64_t version = t.WorldVersion();
            b->syncedVersion_ = version;
            for (Collider* c : b->colliders_) c->syncedVersion_ = version;
        }
        b->awake_ = active;
    }
}

void PhysicsWorld::ReportTriggers() {
    triggers_->BeginStep();
    for (const ShapeOverlap& o : bullet_->TriggerOverlaps()) {
        Collider* ca = ColliderOf(*o.a, o.childA);
        Collider* cb = ColliderOf(*o.b, o.childB);
        if (ca && cb && ca != cb) triggers_->AddOverlap(*ca, *cb);
    }
    triggers_->EndStep();
    triggers_->Deliver([](const Collider& c) { return c.world_ != nullptr; });
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) const {
    if (object.getUserIndex() == ColliderObject) return static_cast<Collider*>(BulletWorld::OwnerOf(object));
    if (object.getUserIndex() != BodyObject) return nullptr;
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape->isCompound()) return static_cast<Collider*>(shape->getUserPointer());
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    const int count = compound->getNumChildShapes();
    if (count == 0) return nullptr;
    // An index outside the children, such as -1, falls back to the first child, so the contact
    // still names a collider of this body.
    const int index = childIndex >= 0 && childIndex < count ? childIndex : 0;
    return static_cast<Collider*>(compound->getChildShape(index)->getUserPointer());
}

}  // namespace host
