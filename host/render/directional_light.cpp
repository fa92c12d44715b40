#include "host/render/directional_light.h"

#include <vector>

#include "host/core/transform.h"

namespace host {
namespace {
std::vector<DirectionalLight*>& Running() {
    static std::vector<DirectionalLight*> lights;
    return lights;
}
}  // namespace

LightSettings DirectionalLight::Settings() const {
    LightSettings s;
    s.direction = glm::normalize(GetTransform().Forward());
    s.color = Color(Vec3(color_) * intensity_, 1.0f);
    s.ambient = ambient_;
    s.fogColor = fogColor_;
    s.fogStart = fogStart_;
    s.fogEnd = fogEnd_;
    return s;
}

DirectionalLight* DirectionalLight::Main() {
    return Running().empty() ? nullptr : Running().front();
}

void DirectionalLight::OnEnable() {
    if (!registered_) Running().push_back(this);
    registered_ = true;
}

DirectionalLight::~DirectionalLight() {
    if (registered_) DirectionalLight::OnDisable();
}

void DirectionalLight::OnDisable() {
    std::erase(Running(), this);
    registered_ = false;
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
