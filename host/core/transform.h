// Placement of a scene object: local position, rotation and scale under an ordered parent/child tree.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/math.h"
#include "host/core/recycled_storage.h"

namespace host {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Object() const { return owner_; }

    // Hierarchy. With keepWorld the world placement is kept, otherwise the local values are.
    Transform* Parent() const { return parent_; }
    void SetParent(Transform* parent, bool keepWorld = true);
    const RecycledVector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* Child(int index) const { return children_.at(static_cast<std::size_t>(index)); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the sibling range
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    // Local values (in the parent's space).
    Vec3 LocalPosition() const { return localPosition_; }
    Quat LocalRotation() const { return localRotation_; }
    Vec3 LocalScale() const { return localScale_; }
    Vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    void SetLocalScale(Vec3 s);

    // World values.
    Vec3 Position() const;
    Quat Rotation() const;  // kept with the world matrix
    Vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    Vec3 LossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

    // Affine: the bottom row is (0, 0, 0, 1).
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    // Grows whenever this transform's world placement may have changed (parents included).
    std::uint64_t WorldVersion() const;

  private:
    void MarkDirty();
    void Detach();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    RecycledVector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    mutable std::uint64_t version_ = 1;
};

}  // namespace host
