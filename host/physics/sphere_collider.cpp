/*
 * Builds a Bullet sphere from a radius and the object's scale.
 */
#include "host/physics/sphere_collider.h"

#include "host/core/fields.h"
#include "host/physics/internal/bullet_math.h"

namespace host {
using namespace physics_internal;

void SphereCollider::SetRadius(float radius) {
    radius_ = std::max(radius, MinExtent);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(Vec3 scale) const {
    const float largest = std::max({scale.x, scale.y, scale.z});
    // Scale (1, 2, 3) makes a radius of 0.5 into 1.5. The second floor is needed because a tiny
    // scale can shrink even a valid radius below MinExtent.
    return std::make_unique<btSphereShape>(std::max(radius_ * largest, MinExtent));
}

void SphereCollider::Describe(Fields<SphereCollider>& f) {
    DescribeCommon(f);
    f.Optional("radius", &SphereCollider::radius_);
    f.Check([](SphereCollider& c, LoadContext& ctx) {
        if (c.radius_ <= 0) {
            FieldScope scope(ctx, "radius");
            ctx.Fail("must be positive");
        }
    });
}

}  // namespace host
