// Tells the road's materials where the hole is, after every frame's updates.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/render/material.h"
#include "host/render/shader_property.h"

namespace Quarro {

class HoleMaterialUpdater : public host::Component {
  public:
    float radius = 1.5f;                     // authored, world units
    std::vector<host::Material*> materials;  // authored
    int holePositionID = host::ShaderProperty::ToId("_HolePosition");
    int holeRadiusID = host::ShaderProperty::ToId("_HoleRadius");

    void UpdateMaterials();

    static void Describe(host::Fields<HoleMaterialUpdater>& f);

  protected:
    void LateUpdate() override { UpdateMaterials(); }
};

}  // namespace Quarro
