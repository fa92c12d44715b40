// What the authored content holds, for benchmarks that pick the densest level.
#pragma once

#include <nlohmann/json.hpp>

namespace bench_content {

// Obstacles a group template places: its holder's positions and its hand-placed obstacles.
inline int CountObstacles(const nlohmann::json& j) {
    int count = 0;
    if (j.is_object()) {
        const auto type = j.find("type");
        if (type != j.end() && *type == "ObstaclesHolder" && j.contains("positions"))
            count += static_cast<int>(j["positions"].size());
        if (type != j.end() && *type == "NonPoolableObstacle") ++count;
        for (const auto& [key, value] : j.items()) count += CountObstacles(value);
    } else if (j.is_array()) {
        for (const auto& value : j) count += CountObstacles(value);
    }
    return count;
}

}  // namespace bench_content
