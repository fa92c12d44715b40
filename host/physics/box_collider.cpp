/*
 * Holds a box's authored size and builds a Bullet box from it on request; setting a size only
 * marks the shape stale.
 */
#include "host/physics/box_collider.h"

#include "host/core/fields.h"
#include "host/physics/internal/bullet_math.h"

namespace host {
using namespace physics_internal;

void BoxCollider::SetSize(Vec3 size) {
    size_ = glm::max(size, Vec3(MinExtent));
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(Vec3 scale) const {
    // Bullet takes half extents: size 2 at scale 3 gives 3.
    const Vec3 half = glm::max(size_ * scale * 0.5f, Vec3(MinExtent));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    box->setMargin(InnerMargin(std::min({half.x, half.y, half.z})));
    return box;
}

void BoxCollider::Describe(Fields<BoxCollider>& f) {
    DescribeCommon(f);
    f.Optional("size", &BoxCollider::size_);
    // Loading fills size_ directly, past the clamp in SetSize, so zero and negative components are
    // refused here.
    f.Check([](BoxCollider& c, LoadContext& ctx) {
        if (c.size_.x <= 0 || c.size_.y <= 0 || c.size_.z <= 0) {
            FieldScope scope(ctx, "size");
            ctx.Fail("every size component must be positive");
        }
    });
}

}  // namespace host
