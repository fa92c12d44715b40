// Vector math types and the engine's Euler-angle convention (degrees, applied z, then x, then y).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace host {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // red, green, blue, alpha in 0..1

Quat EulerToQuat(Vec3 degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 QuatToEuler(Quat q);

inline Quat IdentityQuat() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace host
