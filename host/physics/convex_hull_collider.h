// The convex hull of a list of local points (prisms, crystals, pins), offset by the centre.
#pragma once

#include <vector>

#include "host/core/recycled_storage.h"

#include "host/physics/collider.h"

namespace host {

class ConvexHullCollider : public Collider {
  public:
    static constexpr std::size_t MinPoints = 4;

    const RecycledVector<Vec3>& Points() const { return points_; }
    // Fewer than MinPoints points make no solid: such a list is refused (logged) and the old one kept.
    void SetPoints(std::vector<Vec3> points);

    static void Describe(Fields<ConvexHullCollider>& f);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;

  private:
    // A unit cube until points are given.
    RecycledVector<Vec3> points_{{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                 {0.5f, 0.5f, -0.5f},   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                 {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, 0.5f}};
};

}  // namespace host
