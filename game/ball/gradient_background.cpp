/*
 * Hangs the background under the main camera and sizes it from that camera's view in Update and
 * again in OnGUI. While there is no camera, each Update looks for one and the size stays as it is.
 */
#include "game/ball/gradient_background.h"

#include <cmath>

#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/render/camera.h"

namespace Quarro {

void GradientBackground::Awake() {
    SetupCamera();
}

void GradientBackground::SetupCamera() {
    _camera = host::Camera::Main();
    // Local rotation is kept, so the square goes on facing the camera it hangs under.
    if (host::Camera* camera = _camera.Get()) GetTransform().SetParent(&camera->GetTransform(), false);
}

void GradientBackground::Update() {
    if (!_camera) SetupCamera();
    FitToView();
}

void GradientBackground::OnGUI() {
    FitToView();
}

void GradientBackground::FitToView() {
    const host::Camera* camera = _camera.Get();
    if (!camera) return;
    const float distance = camera->FarClipDistance() * DistanceFraction;
    // The visible height at distance d is 2 * d * tan(fov / 2): a far clip distance of 100 and 60
    // degrees give d = 50 and a height of about 57.7.
    const float height = 2.0f * distance * std::tan(camera->FieldOfView() * 0.5f * DegreesToRadians);
    const float width = height * camera->Aspect();
    host::Transform& t = GetTransform();
    t.SetLocalScale({width, height, 1.0f});
    t.SetLocalPosition({0.0f, 0.0f, distance});
}

}  // namespace Quarro
