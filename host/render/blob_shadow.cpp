#include "host/render/blob_shadow.h"

#include <algorithm>

#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/core/transform.h"
#include "host/render/directional_light.h"
#include "host/render/mesh_renderer.h"

namespace host {

void BlobShadow::Awake() {
    renderer_ = Object().GetComponent<MeshRenderer>();
}

void BlobShadow::LateUpdate() {
    Transform& t = GetTransform();
    const Transform* parent = t.Parent();
    if (!parent || !renderer_) return;
    // What is not drawn casts no shadow (the ball while it lies in pieces).
    const MeshRenderer* caster = Caster(parent->Object());
    if (caster && !caster->RendererEnabled()) {
        renderer_->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
        return;
    }
    const Vec3 p = parent->Position();
    const float height = p.y - groundY;
    // A sun low in the sky throws the shadow farther; a sun near the horizon is held to twice the height.
    Vec3 away(0.0f);
    if (const DirectionalLight* sun = DirectionalLight::Main(Object().GetEngine())) {
        const Vec3 d = sun->Settings().direction;
        if (d.y < -0.1f) away = Vec3(d.x, 0.0f, d.z) * (std::max(height, 0.0f) / std::max(-d.y, 0.5f));
    }
    t.SetPosition(Vec3(p.x, groundY + Lift, p.z) + away);
    t.SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The child's local scale in the parent's units, so that its world size is the shadow's diameter.
    const Vec3 parentScale = parent->LossyScale();
    const float diameter = 2.0f * radius;
    t.SetLocalScale(Vec3(diameter / std::max(std::abs(parentScale.x), 1e-4f), 1.0f,
                         diameter / std::max(std::abs(parentScale.z), 1e-4f)));
    const float fade = std::clamp(1.0f + height / FadeDepth, 0.0f, 1.0f);
    renderer_->SetColor(Color(1.0f, 1.0f, 1.0f, strength * fade));
}

const MeshRenderer* BlobShadow::Caster(GameObject& parent) {
    if (casterOwner_.Get() != &parent) {
        casterOwner_ = Handle<GameObject>(&parent);
        caster_ = Handle<MeshRenderer>(parent.GetComponent<MeshRenderer>());
    }
    return caster_.Get();
}

void BlobShadow::Describe(Fields<BlobShadow>& f) {
    f.Optional("radius", &BlobShadow::radius)
        .Optional("strength", &BlobShadow::strength)
        .Optional("groundY", &BlobShadow::groundY);
}

}  // namespace host
