// Conversions between the engine's math types and Bullet's, and shared shape helpers (private to
// host/physics).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "host/core/math.h"

namespace host::physics_internal {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 ToVec3(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quat ToQuat(const btQuaternion& q) {
    return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                static_cast<float>(q.z()));
}
inline btTransform ToBt(Vec3 position, Quat rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// Smallest size a shape is built with, so that a zero scale still gives a valid shape.
inline constexpr float MinExtent = 1e-4f;

// Bullet keeps a collision margin inside boxes and cylinders; for small shapes it must not exceed them.
inline float InnerMargin(float smallestHalfExtent) {
    return std::min(0.04f, smallestHalfExtent * 0.5f);
}

}  // namespace host::physics_internal
