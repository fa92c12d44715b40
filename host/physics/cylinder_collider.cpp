/*
 * Builds a Bullet cylinder along y from an authored radius and height. The setters clamp to
 * MinExtent and mark the shape stale; loaded values skip them and are checked in Describe instead.
 */
#include "host/physics/cylinder_collider.h"

#include "host/core/fields.h"
#include "host/physics/internal/bullet_math.h"

namespace host {
using namespace physics_internal;

void CylinderCollider::SetRadius(float radius) {
    radius_ = std::max(radius, MinExtent);
    ShapeChanged();
}

void CylinderCollider::SetHeight(float height) {
    height_ = std::max(height, MinExtent);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CylinderCollider::BuildShape(Vec3 scale) const {
    // The cross-section stays round under uneven scale: radius 0.5 at scale (2, 1, 3) becomes 1.5.
    const float radius = std::max(radius_ * std::max(scale.x, scale.z), MinExtent);
    const float halfHeight = std::max(height_ * scale.y * 0.5f, MinExtent);
    auto cylinder = std::make_unique<btCylinderShape>(btVector3(radius, halfHeight, radius));
    // The thinner direction decides: radius 0.5 with half height 0.02 gives a margin of 0.01.
    cylinder->setMargin(InnerMargin(std::min(radius, halfHeight)));
    return cylinder;
}

void CylinderCollider::Describe(Fields<CylinderCollider>& f) {
    DescribeCommon(f);
    f.Optional("radius", &CylinderCollider::radius_);
    f.Optional("height", &CylinderCollider::height_);
    f.Check([](CylinderCollider& c, LoadContext& ctx) {
        for (auto [name, value] : {std::pair{"radius", c.radius_}, std::pair{"height", c.height_}}) {
            if (value <= 0) {
                FieldScope scope(ctx, name);
                ctx.Fail("must be positive");
            }
        }
    });
}

}  // namespace host
