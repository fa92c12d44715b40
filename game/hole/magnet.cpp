/*
 * Strength does not depend on distance, because the offset is divided by its length: (3, 0, 4)
 * becomes (0.6, 0, 0.8) before magnetForce is applied.
 */
#include "game/hole/magnet.h"

#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"

namespace Quarro {

void Magnet::Describe(host::Fields<Magnet>& f) {
    f.Add("magnetForce", &Magnet::magnetForce);
}

void Magnet::OnTriggerStay(host::Collider& other) {
    auto* body = other.Object().GetComponent<host::Rigidbody>();
    if (!body) return;
    const host::Vec3 toCentre = GetTransform().Position() - other.GetTransform().Position();
    const float length = glm::length(toCentre);
    // Exactly at the centre there is no direction to divide out.
    if (length <= 0.0f) return;
    body->AddForce(toCentre / length * magnetForce, host::ForceMode::Impulse);
}

}  // namespace Quarro
