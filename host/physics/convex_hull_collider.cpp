/*
 * Builds a Bullet convex hull from local points. Both SetPoints and the load check hold the list
 * to MinPoints, so BuildShape adds the points without counting them.
 */
#include "host/physics/convex_hull_collider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "host/core/fields.h"
#include "host/core/log.h"
#include "host/physics/internal/bullet_math.h"

namespace host {
using namespace physics_internal;

void ConvexHullCollider::SetPoints(std::vector<Vec3> points) {
    if (points.size() < MinPoints) {
        Log::Error("physics", "ConvexHullCollider: a hull needs at least " + std::to_string(MinPoints) +
                                  " points; keeping the previous ones");
        return;
    }
    points_.assign(points.begin(), points.end());
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> ConvexHullCollider::BuildShape(Vec3 scale) const {
    auto hull = std::make_unique<btConvexHullShape>();
    // Scale goes into the points themselves: (0.5, 0.5, 0.5) at scale (2, 1, 1) becomes (1, 0.5,
    // 0.5). Passing false puts off the bounds update, which would otherwise run for every point.
    for (const Vec3& p : points_) hull->addPoint(ToBt(p * scale), false);
    // Needed once after the loop, or the cached bounds would not cover the added points.
    hull->recalcLocalAabb();
    // The margin lies outside the hull: keep it thin so the solid matches its points.
    hull->setMargin(0.01f);
    return hull;
}

void ConvexHullCollider::Describe(Fields<ConvexHullCollider>& f) {
    DescribeCommon(f);
    f.Add("points", &ConvexHullCollider::points_);
    f.Check([](ConvexHullCollider& c, LoadContext& ctx) {
        if (c.points_.size() < MinPoints) {
            FieldScope scope(ctx, "points");
            ctx.Fail("a convex hull needs at least " + std::to_string(MinPoints) + " points");
        }
    });
}

}  // namespace host
