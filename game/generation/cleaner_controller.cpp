#include "game/generation/cleaner_controller.h"

#include "framework/pool/pools_manager.h"
#include "game/hole/obstacle.h"
#include "host/core/game_object.h"
#include "host/physics/collider.h"

void CleanerController::OnTriggerEnter(host::Collider& other) {
    auto& object = other.Object();
    auto* obstacle = object.GetComponent<Quarro::Obstacle>();
    if (obstacle && object.CompareTag("Obstacle")) Tessel::Pool::PoolsManager::ReturnElement(obstacle);
}
