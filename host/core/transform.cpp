/*
 * Stores position, rotation and scale relative to the parent and caches the world matrix and
 * rotation derived from them. Setters write local values and mark the subtree dirty; nothing is
 * recomputed until LocalToWorld is asked, which updates the ancestors first. World-space setters
 * convert through the parent and then use the local ones. SetParent relinks both sides of the tree
 * and can recompute the local values to hold the world pose.
 */
#include "host/core/transform.h"

#include <algorithm>
#include <cassert>

#include "host/core/game_object.h"

namespace host {
namespace {
// Shared by all transforms and incremented before use, so each change gets a number not handed out
// before, starting at 2.
std::uint64_t g_versionCounter = 1;
}

void Transform::MarkDirty() {
    // Children of a dirty transform are dirty too; stop early where the subtree already is.
    if (dirty_) {
        version_ = ++g_versionCounter;
        for (Transform* c : children_) {
            // A dirty child may keep its version: WorldVersion cleans before it reports, so that
            // number has not been reported since the child became dirty.
            if (!c->dirty_) c->MarkDirty();
        }
        return;
    }
    dirty_ = true;
    version_ = ++g_versionCounter;
    for (Transform* c : children_) c->MarkDirty();
}

std::uint64_t Transform::WorldVersion() const {
    LocalToWorld();
    return version_;
}

const Mat4& Transform::LocalToWorld() const {
    if (!dirty_) return world_;
    // Rotation and scale columns and the position, composed directly: the same values as the product of
    // translation, rotation and scale matrices, without their multiplications by zero.
    const glm::mat3 turn = glm::mat3_cast(localRotation_);
    const Vec3 x = turn[0] * localScale_.x, y = turn[1] * localScale_.y, z = turn[2] * localScale_.z;
    if (parent_) {
        // This call also refreshes the parent's worldRotation_, read below, and keeps the rule
        // that a clean transform has clean ancestors.
        const Mat4& p = parent_->LocalToWorld();
        const Vec3 p0(p[0]), p1(p[1]), p2(p[2]), p3(p[3]);
        // The parent's affine product with this local one, summed in the order a 4x4 product sums.
        world_[0] = Vec4(p0 * x.x + p1 * x.y + p2 * x.z, 0.0f);
        world_[1] = Vec4(p0 * y.x + p1 * y.y + p2 * y.z, 0.0f);
        world_[2] = Vec4(p0 * z.x + p1 * z.y + p2 * z.z, 0.0f);
        world_[3] = Vec4(p0 * localPosition_.x + p1 * localPosition_.y + p2 * localPosition_.z + p3, 1.0f);
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
        world_[0] = Vec4(x, 0.0f);
        world_[1] = Vec4(y, 0.0f);
        world_[2] = Vec4(z, 0.0f);
        world_[3] = Vec4(localPosition_, 1.0f);
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    return world_;
}

Mat4 Transform::WorldToLocal() const {
    const Mat4& m = LocalToWorld();
    // Only the 3x3 part needs inverting, which requires nonzero scale on every axis. Scale 2 at x
    // = 4 gives scale 0.5 and x = -2.
    const glm::mat3 inverse = glm::inverse(glm::mat3(m));
    Mat4 out(inverse);
    out[3] = Vec4(inverse * -Vec3(m[3]), 1.0f);
    return out;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    const Mat4& m = LocalToWorld();
    return glm::inverse(glm::mat3(m)) * (p - Vec3(m[3]));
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
    LocalToWorld();
    return worldRotation_;
}

Vec3 Transform::LossyScale() const {
    // Multiplies per axis and ignores rotation: parent (2,1,1) and child (3,1,1) give (6,1,1)
    // however the child is turned.
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    // World rotation is parent times local, so the parent's inverse must stand on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

// Only unlinks; SetParent informs the owner and marks the subtree dirty afterwards.
void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the transform itself, so SetParent also refuses a transform as its own parent.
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
    // With asserts compiled out the request is ignored, since a cycle would make the walks up
    // parent_ endless.
    if (parent && parent->IsChildOf(*this)) return;

    // Taken before relinking, because these values depend on the old parent.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    const bool wasRoot = parent_ == nullptr;
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // During this call the local values and the cached world matrix are still those from under the
    // old parent.
    owner_.OnParentChanged(wasRoot);

    if (keepWorld) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * worldRot) : worldRot;
        const Vec3 ps = parent_ ? parent_->LossyScale() : Vec3(1.0f);
        // Undoes LossyScale per axis: world 6 under parent 2 gives local 3. A zero parent axis
        // gives 0 instead of a division by zero.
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
    // The index counts with this transform taken out: in A, B, C, moving A to 1 gives B, A, C, and
    // 5 puts it last.
    const int clamped = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + clamped, this);
}

}  // namespace host
