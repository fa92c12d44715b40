/*
 * Turns the component's fields and its object's orientation into a LightSettings value, built
 * afresh on each call so that changes show in the next one. Lights join the engine's registry on
 * enable and leave on disable; Main takes the first one there, or null when it is empty.
 */
#include "host/render/directional_light.h"

#include "host/core/engine.h"
#include "host/core/fields.h"
#include "host/core/transform.h"

namespace host {

LightSettings DirectionalLight::Settings() const {
    LightSettings s;
    s.direction = glm::normalize(GetTransform().Forward());
    // Intensity scales the colour channels but not alpha: 0.5 at intensity 3 gives 1.5, unclamped
    // here.
    s.color = Color(Vec3(color_) * intensity_, 1.0f);
    s.ambient = ambient_;
    s.fogColor = fogColor_;
    s.fogStart = fogStart_;
    s.fogEnd = fogEnd_;
    return s;
}

DirectionalLight* DirectionalLight::Main(Engine& engine) {
    const auto lights = engine.Registry<DirectionalLight>().Items();
    return lights.empty() ? nullptr : lights.front();
}

void DirectionalLight::OnEnable() {
    entry_.Join(Object().GetEngine().Registry<DirectionalLight>(), *this);
}

void DirectionalLight::OnDisable() {
    entry_.Leave();
}

void DirectionalLight::Describe(Fields<DirectionalLight>& f) {
    f.Optional("color", &DirectionalLight::color_)
        .Optional("intensity", &DirectionalLight::intensity_)
        .Optional("ambientColor", &DirectionalLight::ambient_)
        .Optional("fogColor", &DirectionalLight::fogColor_)
        .Optional("fogStart", &DirectionalLight::fogStart_)
        .Optional("fogEnd", &DirectionalLight::fogEnd_);
}

}  // namespace host
