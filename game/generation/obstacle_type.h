// The obstacle kinds a group can spawn; each names one pooled class (the table in obstacle_kinds.h).
#pragma once

#include <cstdint>

namespace Quarro {

enum class ObstacleType : std::int32_t {
    Cube = 0,
    Cylinder = 1,
    Crystal = 2,
    Prism = 3,
    SmallCube = 4,
    SmallPin = 5,
    BigPrism = 6,
    SmallCrystal = 7,
};

}  // namespace Quarro
