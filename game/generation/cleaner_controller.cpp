/*
 * Filters by tag first, then lets the component found on the object decide how it is cleared; a
 * tagged object with neither component is left alone.
 */
#include "game/generation/cleaner_controller.h"

#include "framework/pool/pools_manager.h"
#include "game/hole/non_poolable_obstacle.h"
#include "game/hole/obstacle.h"
#include "host/core/game_object.h"
#include "host/physics/collider.h"

void CleanerController::OnTriggerEnter(host::Collider& other) {
    auto& object = other.Object();
    if (!object.CompareTag("Obstacle")) return;
    if (auto* obstacle = object.GetComponent<Quarro::Obstacle>()) {
        Tessel::Pool::PoolsManager::ReturnElement(obstacle);
    } else if (auto* handPlaced = object.GetComponent<Quarro::NonPoolableObstacle>()) {
        handPlaced->DestroyObstacle();
    }
}
