/*
 * Writes the hole's world position, with w set to 0, and its radius into each listed material,
 * skipping null entries.
 */
#include "game/hole/hole_material_updater.h"

#include "host/core/game_object.h"

namespace Quarro {

void HoleMaterialUpdater::UpdateMaterials() {
    const host::Vec3 p = GetTransform().Position();
    for (host::Material* m : materials) {
        if (!m) continue;
        m->SetVector(holePositionID, host::Vec4(p, 0.0f));
        m->SetFloat(holeRadiusID, radius);
    }
}

}  // namespace Quarro
