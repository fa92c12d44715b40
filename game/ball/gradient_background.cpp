#include "game/ball/gradient_background.h"

#include <cmath>

#include "game/ball/player.h"
#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/render/camera.h"

namespace Quarro {

void GradientBackground::Awake() {
    cloudHomes_.clear();
    for (const auto& cloud : clouds) {
        const host::GameObject* c = cloud.Get();
        cloudHomes_.push_back(c ? host::Vec3(c->GetTransform().LocalPosition().x,
                                             c->GetTransform().LocalPosition().y,
                                             c->GetTransform().LocalScale().x)
                                : host::Vec3(0.0f));
    }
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
    const float height = 2.0f * distance * std::tan(camera->FieldOfView() * 0.5f * DegreesToRadians);
    const float width = height * camera->Aspect();
    host::Transform& t = GetTransform();
    t.SetLocalScale({width, height, 1.0f});
    t.SetLocalPosition({0.0f, 0.0f, distance});
    PlaceClouds(camera->Aspect());
}

float GradientBackground::CloudX(float x, float z) const {
    // Wide enough that a cloud leaves the view whole before it comes back on the other side.
    constexpr float Span = 1.8f;
    const float moved = x - cloudDrift * z + 0.5f * Span;
    return moved - Span * std::floor(moved / Span) - 0.5f * Span;
}

void GradientBackground::PlaceClouds(float aspect) {
    const float z = Player::BallZ();
    for (std::size_t i = 0; i < clouds.size() && i < cloudHomes_.size(); ++i) {
        host::GameObject* cloud = clouds[i].Get();
        if (!cloud) continue;
        const host::Vec3 home = cloudHomes_[i];
        host::Transform& t = cloud->GetTransform();
        // The sky is stretched to the view, so a cloud's height follows the view's shape to keep the
        // picture's own.
        t.SetLocalScale({home.z, home.z * aspect / cloudAspect, 1.0f});
        t.SetLocalPosition({CloudX(home.x, z), home.y, -CloudLift});
    }
}

void GradientBackground::Describe(host::Fields<GradientBackground>& f) {
    f.Optional("clouds", &GradientBackground::clouds)
        .Optional("cloudAspect", &GradientBackground::cloudAspect)
        .Optional("cloudDrift", &GradientBackground::cloudDrift);
}

}  // namespace Quarro
