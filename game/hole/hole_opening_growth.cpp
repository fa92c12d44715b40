/*
 * Takes the growth from the x component of the world scale alone: a scale of 1.5 gives the
 * materials 0.5.
 */
#include "game/hole/hole_opening_growth.h"

#include "host/core/fields.h"
#include "host/core/game_object.h"

namespace Quarro {

void HoleOpeningGrowth::Describe(host::Fields<HoleOpeningGrowth>& f) {
    f.Add("materials", &HoleOpeningGrowth::materials);
}

void HoleOpeningGrowth::UpdateMaterials() {
    const float growth = GetTransform().LossyScale().x - 1.0f;
    for (host::Material* m : materials) {
        if (m) m->SetFloat(holeGrowthID, growth);
    }
}

}  // namespace Quarro
