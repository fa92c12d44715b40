/*
 * Raises the swallow event for each collider that enters, obstacle or not, before an obstacle gets
 * its own call.
 */
#include "game/hole/hole_layer_changer.h"

#include "framework/events/events.h"
#include "game/hole/i_obstacle.h"
#include "host/core/game_object.h"
#include "host/physics/collider.h"

namespace Quarro {

void HoleLayerChanger::OnTriggerEnter(host::Collider& other) {
    Tessel::Events::ObstacleHitLayerChanger.Call();
    if (auto* obstacle = other.Object().GetComponent<IObstacle>()) obstacle->OnHitHoleLayerChanger(*this);
}

}  // namespace Quarro
