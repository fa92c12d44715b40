// Tells the road's materials how much the hole has grown beyond its authored size (its world scale
// minus 1), so that the opening they cut widens with the enlarged hole. The authored radius stays as it
// is; a shader reads the opening as _HoleRadius × (1 + _HoleGrowth).
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/render/material.h"
#include "host/render/shader_property.h"

namespace Quarro {

class HoleOpeningGrowth : public host::Component {
  public:
    std::vector<host::Material*> materials;  // authored
    int holeGrowthID = host::ShaderProperty::ToId("_HoleGrowth");

    void UpdateMaterials();

    static void Describe(host::Fields<HoleOpeningGrowth>& f);

  protected:
    void LateUpdate() override { UpdateMaterials(); }
};

}  // namespace Quarro
