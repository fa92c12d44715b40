// The one table of pooled obstacle kinds, in ObstacleType order: the factory, the registration of the
// component names, the check of an authored type and the tests all walk it.
#pragma once

#include <cstddef>
#include <string_view>
#include <tuple>
#include <utility>

#include "game/generation/obstacle_type.h"
#include "game/hole/obstacle.h"

namespace Quarro {

template <typename Kind>
struct ObstacleKind {
    using Class = Kind;  // the pooled class: one pool, one template
    ObstacleType type;
    std::string_view name;  // the component name templates use
};

inline constexpr std::tuple obstacleKinds{
    ObstacleKind<ObstacleCube>{ObstacleType::Cube, "ObstacleCube"},
    ObstacleKind<ObstacleCylinder>{ObstacleType::Cylinder, "ObstacleCylinder"},
    ObstacleKind<ObstacleCrystal>{ObstacleType::Crystal, "ObstacleCrystal"},
    ObstacleKind<ObstaclePrism>{ObstacleType::Prism, "ObstaclePrism"},
    ObstacleKind<ObstacleSmallCube>{ObstacleType::SmallCube, "ObstacleSmallCube"},
    ObstacleKind<ObstacleSmallPin>{ObstacleType::SmallPin, "ObstacleSmallPin"},
    ObstacleKind<ObstacleBigPrism>{ObstacleType::BigPrism, "ObstacleBigPrism"},
    ObstacleKind<::ObstacleSmallCrystal>{ObstacleType::SmallCrystal, "ObstacleSmallCrystal"},
};

inline constexpr int ObstacleTypeCount = static_cast<int>(std::tuple_size_v<decltype(obstacleKinds)>);

// Calls visit(kind) for every kind, in type order.
template <typename Visit>
constexpr void ForEachObstacleKind(Visit&& visit) {
    std::apply([&](const auto&... kind) { (visit(kind), ...); }, obstacleKinds);
}

// Calls visit(kind) for the kind of `type`; false, calling nothing, for a value outside the table.
template <typename Visit>
constexpr bool VisitObstacleKind(ObstacleType type, Visit&& visit) {
    bool found = false;
    ForEachObstacleKind([&](const auto& kind) {
        if (!found && kind.type == type) {
            found = true;
            visit(kind);
        }
    });
    return found;
}

constexpr bool IsObstacleType(int value) {
    return value >= 0 && value < ObstacleTypeCount;
}

// The table's row i is type i, so a type is its own index and the range check above holds.
static_assert([] {
    int row = 0;
    bool ordered = true;
    ForEachObstacleKind([&](const auto& kind) { ordered = ordered && static_cast<int>(kind.type) == row++; });
    return ordered;
}());

}  // namespace Quarro
