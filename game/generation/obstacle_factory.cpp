/*
 * Turns an obstacle type into its class through VisitObstacleKind, then uses that class to reach
 * the right pool. Both methods go through the same table, so a kind added there reaches both.
 */
#include "game/generation/obstacle_factory.h"

#include <string>
#include <typeindex>

#include "framework/pool/pools_manager.h"
#include "game/generation/obstacle_kinds.h"

namespace Quarro {

using Tessel::Pool::PoolsManager;

Obstacle* ObstacleFactory::GetObstacle(ObstacleType obstacleType) {
    Obstacle* obstacle = nullptr;
    const bool known = VisitObstacleKind(obstacleType, [&](const auto& kind) {
        obstacle = PoolsManager::RetrieveElement<typename std::decay_t<decltype(kind)>::Class>();
    });
    // An unknown type ends in an exception here, not in the null that obstacle still holds.
    if (!known) {
        throw NotSupportedException("Obstacle type " + std::to_string(static_cast<int>(obstacleType)) +
                                    " is not supported");
    }
    return obstacle;
}

bool ObstacleFactory::HasPool(ObstacleType obstacleType) {
    // Stays false for a type outside the table, so asking about one gives an answer where
    // GetObstacle throws.
    bool has = false;
    VisitObstacleKind(obstacleType, [&](const auto& kind) {
        has = PoolsManager::Pools().contains(typeid(typename std::decay_t<decltype(kind)>::Class));
    });
    return has;
}

}  // namespace Quarro
