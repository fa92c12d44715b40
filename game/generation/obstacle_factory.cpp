#include "game/generation/obstacle_factory.h"

#include <string>
#include <typeindex>

#include "framework/pool/pools_manager.h"
#include "game/hole/obstacle.h"

namespace Quarro {

using Tessel::Pool::PoolsManager;

Obstacle* ObstacleFactory::GetObstacle(ObstacleType obstacleType) {
    switch (obstacleType) {
        case ObstacleType::Cube:
            return PoolsManager::RetrieveElement<ObstacleCube>();
        case ObstacleType::Cylinder:
            return PoolsManager::RetrieveElement<ObstacleCylinder>();
        case ObstacleType::Crystal:
            return PoolsManager::RetrieveElement<ObstacleCrystal>();
        case ObstacleType::Prism:
            return PoolsManager::RetrieveElement<ObstaclePrism>();
        case ObstacleType::SmallCube:
            return PoolsManager::RetrieveElement<ObstacleSmallCube>();
        case ObstacleType::SmallPin:
            return PoolsManager::RetrieveElement<ObstacleSmallPin>();
        case ObstacleType::BigPrism:
            return PoolsManager::RetrieveElement<ObstacleBigPrism>();
        case ObstacleType::SmallCrystal:
            return PoolsManager::RetrieveElement<ObstacleSmallCrystal>();
    }
    throw NotSupportedException("Obstacle type " + std::to_string(static_cast<int>(obstacleType)) +
                                " is not supported");
}

bool ObstacleFactory::HasPool(ObstacleType obstacleType) {
    const auto has = [](const std::type_info& kind) {
        return PoolsManager::Pools().contains(std::type_index(kind));
    };
    switch (obstacleType) {
        case ObstacleType::Cube:
            return has(typeid(ObstacleCube));
        case ObstacleType::Cylinder:
            return has(typeid(ObstacleCylinder));
        case ObstacleType::Crystal:
            return has(typeid(ObstacleCrystal));
        case ObstacleType::Prism:
            return has(typeid(ObstaclePrism));
        case ObstacleType::SmallCube:
            return has(typeid(ObstacleSmallCube));
        case ObstacleType::SmallPin:
            return has(typeid(ObstacleSmallPin));
        case ObstacleType::BigPrism:
            return has(typeid(ObstacleBigPrism));
        case ObstacleType::SmallCrystal:
            return has(typeid(ObstacleSmallCrystal));
    }
    return false;
}

}  // namespace Quarro
