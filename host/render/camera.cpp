/*
 * Builds the view and projection matrices from the object's transform and the lens fields, and
 * uses them to map world points to window pixels. ScreenPointToRay goes the other way without
 * inverting a matrix, working from the field of view and aspect. Cameras enter the engine's
 * registry on enable and leave on disable, and Main searches that list.
 */
#include "host/render/camera.h"

#include <algorithm>

#include "host/core/engine.h"
#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/core/screen.h"
#include "host/core/transform.h"

namespace host {

float Camera::Aspect() const {
    return aspect_ ? *aspect_ : Screen::Aspect();
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const Mat4 rotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
    // This inverts the camera's pose: translate multiplies on the right, so points move by the
    // negated position first and are then turned by the inverse rotation.
    return glm::translate(rotation, -t.Position());
}

Mat4 Camera::ProjectionMatrix() const {
    const float nearPlane = std::max(near_, 1e-4f);
    const float farPlane = std::max(far_, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView_, 0.01f, 179.0f)), Aspect(), nearPlane,
                                 farPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix() * view;
    // A point level with the camera has w near 0, which would divide by zero. One behind keeps its
    // negative w and lands mirrored, so callers need z to tell.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return Vec3((ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
                (0.5f - ndc.y * 0.5f) * static_cast<float>(Screen::Height()), view.z);
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
    // Pixel x 600 in an 800-wide window gives 0.5; y is flipped to point up.
    const Vec2 ndc(pixel.x / static_cast<float>(Screen::Width()) * 2.0f - 1.0f,
                   1.0f - pixel.y / static_cast<float>(Screen::Height()) * 2.0f);
    const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    const Vec3 local(ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1.0f);
    const Transform& t = GetTransform();
    return Ray{t.Position(), glm::normalize(t.Rotation() * local)};
}

Camera* Camera::Main(Engine& engine) {
    Camera* first = nullptr;
    for (Camera* c : engine.Registry<Camera>().Items()) {
        if (c->Object().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Camera* Camera::Main() {
    return Main(Engine::Current());
}

void Camera::OnEnable() {
    entry_.Join(Object().GetEngine().Registry<Camera>(), *this);
}

void Camera::OnDisable() {
    entry_.Leave();
}

void Camera::Describe(Fields<Camera>& f) {
    f.Optional("fieldOfView", &Camera::fieldOfView_)
        .Optional("nearClipPlane", &Camera::near_)
        .Optional("farClipDistance", &Camera::far_)
        .Optional("clearColor", &Camera::clearColor_);
}

}  // namespace host
