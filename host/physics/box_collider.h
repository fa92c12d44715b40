// A box of `size` (local units) around the centre.
#pragma once

#include "host/physics/collider.h"

namespace host {

class BoxCollider : public Collider {
  public:
    Vec3 Size() const { return size_; }
    void SetSize(Vec3 size);

    static void Describe(Fields<BoxCollider>& f);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vec3 scale) const override;

  private:
    Vec3 size_{1.0f};
};

}  // namespace host
