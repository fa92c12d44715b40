/*
 * Reuses a fixed set of child objects as sparks, with no creation during play. Awake gathers and
 * hides them, OnObstacleHit launches the next few in turn, and Update moves each one until its age
 * reaches the lifetime. The age is the only mark of use: below zero a spark is idle and skipped.
 */
#include "game/hole/swallow_burst.h"

#include <algorithm>
#include <cmath>

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/core/fields.h"
#include "host/core/time.h"
#include "host/core/transform.h"
#include "host/render/mesh_renderer.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

namespace {
// Sparks one swallow throws; more swallows in quick succession take the next free ones.
constexpr int SparksPerBurst = 6;
constexpr float TwoPi = 6.2831853f;
}  // namespace

void SwallowBurst::Awake() {
    for (host::Transform* child : GetTransform().Children()) {
        auto* renderer = child->Object().GetComponent<host::MeshRenderer>();
        // Children without a renderer are left out, so later code can use the pointer unchecked.
        if (!renderer) continue;
        renderer->SetRendererEnabled(false);
        sparks_.push_back({child, renderer});
    }
    subscriptions_.Add(Events::ObstacleHitLayerChanger, Bind<&SwallowBurst::OnObstacleHit>(this));
}

float SwallowBurst::NextUnit() {
    // A linear congruential step; unsigned overflow wraps and serves as the modulus. The top 24
    // bits fit a float exactly, so the result can be 0 but stays below 1.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void SwallowBurst::OnObstacleHit() {
    const host::GameObject* from = hole.Get();
    if (!from || sparks_.empty()) return;
    const host::Vec3 centre = from->GetTransform().Position();
    // One random turn for the whole ring; six sparks then stand 60 degrees apart.
    const float phase = NextUnit() * TwoPi;
    const int count = std::min<int>(SparksPerBurst, static_cast<int>(sparks_.size()));
    for (int i = 0; i < count; ++i) {
        Spark& s = sparks_[next_];
        // Wraps round the list, so when bursts come quickly a spark still in flight is simply
        // relaunched.
        next_ = (next_ + 1) % sparks_.size();
        const float angle = phase + TwoPi * static_cast<float>(i) / static_cast<float>(count);
        const host::Vec3 out(std::cos(angle), 0.0f, std::sin(angle));
        s.transform->SetPosition(centre + out * rimRadius + host::Vec3(0.0f, 0.1f, 0.0f));
        // The outward factor runs from 0.7 to 1.3 and the upward one from 0.8 to 1.2; an
        // upwardSpeed of 4 gives 3.2 to 4.8.
        s.velocity = out * outwardSpeed * (0.7f + 0.6f * NextUnit()) +
                     host::Vec3(0.0f, upwardSpeed * (0.8f + 0.4f * NextUnit()), 0.0f);
        s.spin = host::Vec3(360.0f * NextUnit(), 540.0f, 360.0f * NextUnit());
        s.age = 0.0f;
        s.renderer->SetRendererEnabled(true);
    }
}

void SwallowBurst::Update() {
    const float dt = host::Time::DeltaTime();
    for (Spark& s : sparks_) {
        if (s.age < 0.0f) continue;
        s.age += dt;
        if (s.age >= lifetime) {
            s.age = -1.0f;
            s.renderer->SetRendererEnabled(false);
            continue;
        }
        s.velocity.y -= gravity * dt;
        host::Transform& t = *s.transform;
        t.SetPosition(t.Position() + s.velocity * dt);
        t.SetLocalRotation(t.LocalRotation() * host::EulerToQuat(s.spin * dt));
        // Falls from 1 to 0 over the flight. The lifetime is above zero here, as the check above
        // has already retired the spark otherwise.
        const float left = 1.0f - s.age / lifetime;
        t.SetLocalScale(host::Vec3(sparkSize * (0.35f + 0.65f * left)));
        // Opaque for the first half of the flight, then fading: with a quarter left, alpha is 0.5.
        s.renderer->SetColor(host::Color(1.0f, 1.0f, 1.0f, std::min(1.0f, 2.0f * left)));
    }
}

void SwallowBurst::Describe(host::Fields<SwallowBurst>& f) {
    f.Add("hole", &SwallowBurst::hole)
        .Optional("rimRadius", &SwallowBurst::rimRadius)
        .Optional("lifetime", &SwallowBurst::lifetime)
        .Optional("sparkSize", &SwallowBurst::sparkSize)
        .Optional("outwardSpeed", &SwallowBurst::outwardSpeed)
        .Optional("upwardSpeed", &SwallowBurst::upwardSpeed)
        .Optional("gravity", &SwallowBurst::gravity);
}

}  // namespace Quarro
