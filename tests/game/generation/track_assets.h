// Small authored content for track tests, written into a throw-away asset folder: one prefab per
// obstacle kind, a road segment and obstacle group templates.
#pragma once

#include <string>
#include <vector>

#include "framework/core/temp_assets.h"
#include "game/generation/obstacle_kinds.h"
#include "host/core/resources.h"

namespace gametest {

// Component type names in ObstacleType order.
inline const std::vector<std::string> kObstacleKinds = [] {
    std::vector<std::string> names;
    Quarro::ForEachObstacleKind([&](const auto& kind) { names.emplace_back(kind.name); });
    return names;
}();

// Every obstacle kind as a pooled prefab: tagged "Obstacle", a solid box, a rigid body, scale 0.9.
inline void WriteObstaclePrefabs(testsupport::TempAssets& assets) {
    for (const std::string& kind : kObstacleKinds) {
        assets.Write("prefabs/obstacles/" + kind + ".json", R"({"name": ")" + kind + R"(", "tag": "Obstacle",
            "layer": 11, "scale": [0.9, 0.9, 0.9],
            "components": [{"type": ")" + kind + R"("}, {"type": "BoxCollider"},
                           {"type": "Rigidbody", "useGravity": false}]})");
    }
}

inline void WriteRoadPrefab(testsupport::TempAssets& assets) {
    assets.Write("prefabs/road.json", R"({"name": "Road", "layer": 10, "components": [{"type": "Road"}]})");
}

// A group of `count` obstacles of `type` at offsets (i, 0.45, 0) with rotations (0, i, 0); `extra` adds
// components after the holder (for example a RotatableHolder). Returns its path. Writing forgets every
// loaded template, so write all files before loading any (and before setting the pools up).
inline std::string WriteGroup(testsupport::TempAssets& assets, const std::string& name, int type, int count,
                              const std::string& extra = "") {
    std::string positions, rotations;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            positions += ", ";
            rotations += ", ";
        }
        const std::string n = std::to_string(i);
        positions.append("[").append(n).append(", 0.45, 0]");
        rotations.append("[0, ").append(n).append(", 0]");
    }
    const std::string path = "prefabs/groups/" + name + ".json";
    assets.Write(path, R"({"name": ")" + name +
                           R"(", "components": [{"type": "ObstaclesHolder", "obstaclesType": )" +
                           std::to_string(type) + R"(, "positions": [)" + positions + R"(], "rotations": [)" +
                           rotations + "]}" + (extra.empty() ? "" : ", " + extra) + "]}");
    return path;
}

}  // namespace gametest
