/*
 * Writes the object's world position and the authored radius to each listed material, skipping
 * null entries.
 */
#include "game/hole/hole_material_updater.h"

#include "host/core/fields.h"
#include "host/core/game_object.h"

namespace Quarro {

void HoleMaterialUpdater::Describe(host::Fields<HoleMaterialUpdater>& f) {
    f.Optional("radius", &HoleMaterialUpdater::radius).Add("materials", &HoleMaterialUpdater::materials);
}

void HoleMaterialUpdater::UpdateMaterials() {
    const host::Vec3 p = GetTransform().Position();
    for (host::Material* m : materials) {
        if (!m) continue;
        // Only the position matters to this vector, so its fourth component is plainly 0.
        m->SetVector(holePositionID, host::Vec4(p, 0.0f));
        m->SetFloat(holeRadiusID, radius);
    }
}

}  // namespace Quarro
