// A cylinder along the local y axis: `radius` (scaled by the larger of x and z) and `height` (scaled by y).
#pragma once

#include "host/physics/collider.h"

namespace host {

class CylinderCollider : public Collider {
  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);

    static void Describe(Fields<CylinderCollider>& f);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 1.0f;
};

}  // namespace host
