// A sphere of `radius` around the centre; under a non-uniform scale the largest axis sizes it.
#pragma once

#include "host/physics/collider.h"

namespace host {

class SphereCollider : public Collider {
  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    static void Describe(Fields<SphereCollider>& f);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace host
