/*
 * Holds local placement and derives the world matrix from it on demand. Setters mark the transform
 * and its subtree dirty, and LocalToWorld rebuilds on the next read, refreshing dirty parents
 * first. A clean transform therefore has clean ancestors, which is what lets MarkDirty stop at a
 * subtree that is already dirty. World rotation and scale are not cached but multiplied up the
 * parent chain at each call.
 */
#include "host/core/transform.h"

#include <algorithm>
#include <cassert>

#include "host/core/game_object.h"

namespace host {
namespace {
// Shared by the whole tree: new transforms start at version 1 and the first change anywhere hands
// out 2.
std::uint64_t g_versionCounter = 1;
}

void Transform::MarkDirty() {
    // Children of a dirty transform are dirty too; stop early where the subtree already is.
    if (dirty_) {
        version_ = ++g_versionCounter;
        for (Transform* c : children_) {
            if (!c->dirty_) c->MarkDirty();
        }
        return;
    }
    dirty_ = true;
    version_ = ++g_versionCounter;
    for (Transform* c : children_) c->MarkDirty();
}

std::uint64_t Transform::WorldVersion() const {
    // Refreshing leaves this transform clean, so the next move of a parent reaches it through
    // MarkDirty. If it stayed dirty, that walk would skip it and the version would not change.
    LocalToWorld();
    return version_;
}

const Mat4& Transform::LocalToWorld() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with position (1, 0, 0), scale 2
        // and no rotation, the point (1, 0, 0) lands at (3, 0, 0).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

Vec3 Transform::Position() const {
    return Vec3(LocalToWorld()[3]);
}

Quat Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

// A transform counts as a child of itself, so SetParent also refuses to make it its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    assert((!parent || !parent->IsChildOf(*this)) && "SetParent would make a transform its own ancestor");
    // Still needed where NDEBUG removes the assert: a cycle would keep Root and MarkDirty from
    // ending.
    if (parent && parent->IsChildOf(*this)) return;

    // Taken before the parent changes, since afterwards these calls would go through the new one.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    const bool wasRoot = parent_ == nullptr;
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_.OnParentChanged(wasRoot);

    if (keepWorld) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * worldRot) : worldRot;
        const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1.0f);
        // World scale 6 under a parent scale of 2 becomes 3; an axis where the parent's scale is 0
        // gets 0 instead of a division by zero.
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                           ps.z != 0 ? worldScale.z / ps.z : 0.0f);
    }
    dirty_ = false;  // force MarkDirty to walk the subtree
    MarkDirty();
}

int Transform::SiblingIndex() const {
    if (!parent_) return owner_.RootIndex();
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_.SetRootIndex(index);
        return;
    }
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts positions after removal: in A B C D, moving A to 2 gives B C A D, and 9 is
    // clamped to 3, the end.
    const int clamped = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + clamped, this);
}

}  // namespace host
