// A perspective camera for the left-handed world: +x right, +y up, +z forward into the screen.
// The aspect ratio follows the window unless set.
//
// Authored: {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipDistance": 200,
//            "clearColor": [0.1, 0.1, 0.2, 1]}   (all optional)
#pragma once

#include <optional>

#include "host/core/component.h"
#include "host/core/engine_registry.h"
#include "host/core/fields_fwd.h"
#include "host/core/math.h"

namespace host {

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vec3 At(float distance) const { return origin + direction * distance; }
};

class Engine;

class Camera : public Component {
  public:
    // Vertical field of view in degrees.
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance) { near_ = distance; }
    float FarClipDistance() const { return far_; }
    void SetFarClipDistance(float distance) { far_ = distance; }
    // Width to height of the window (host::Screen) unless fixed with SetAspect.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_.reset(); }
    Color ClearColor() const { return clearColor_; }
    void SetClearColor(Color color) { clearColor_ = color; }

    // World → camera space (camera at the origin looking along +z, +y up); scale is ignored.
    Mat4 ViewMatrix() const;
    // Camera space → clip space (OpenGL depth range −1…1).
    Mat4 ProjectionMatrix() const;

    // Pixels from the top-left corner of the window (y down, like pointer positions); z is the
    // distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // From the camera through a window pixel (y down).
    Ray ScreenPointToRay(Vec2 pixel) const;

    // The camera `engine`'s frames are drawn with: the first running camera tagged "MainCamera",
    // otherwise the first running camera; null when there is none.
    static Camera* Main(Engine& engine);
    // The current engine's.
    static Camera* Main();

    static void Describe(Fields<Camera>& fields);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    std::optional<float> aspect_;
    Color clearColor_{0.19f, 0.3f, 0.47f, 1.0f};
    RegistryEntry<Camera> entry_;  // leaves on destruction too
};

}  // namespace host
