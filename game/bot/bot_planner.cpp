#include "game/bot/bot_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quarro {
namespace {

// Distance the ball still rolls before it touches the obstacle's near side.
float GapAhead(const SceneSighting& scene, const ObstacleSighting& obstacle) {
    return obstacle.position.z - obstacle.halfExtent.y - (scene.ball.z + scene.ballRadius);
}

// The hole cannot come closer to the ball than its rectangle allows; an obstacle nearer than that,
// less what the opening still covers, can no longer be taken.
bool StillReachable(const SceneSighting& scene, const ObstacleSighting& obstacle) {
    const float nearestHoleZ = scene.holder.z + scene.boundsMin.y;
    return obstacle.position.z + obstacle.halfExtent.y > nearestHoleZ - scene.holeRadius;
}

}  // namespace

bool BotPlanner::InTheWay(const SceneSighting& scene, const ObstacleSighting& obstacle, float ballSpeed) {
    const float lane = scene.ballRadius + LaneMargin;
    const float dx = obstacle.position.x - scene.ball.x;
    if (obstacle.turning) {
        // It sweeps the circle about the pivot: in the way if that circle meets the ball's path.
        const host::Vec2 offset(obstacle.position.x - obstacle.pivot.x,
                                obstacle.position.z - obstacle.pivot.z);
        const float reach = glm::length(offset) + std::max(obstacle.halfExtent.x, obstacle.halfExtent.y);
        return std::abs(obstacle.pivot.x - scene.ball.x) - reach < lane;
    }
    // A sliding obstacle may be moving along the road too: what counts is how fast the ball closes in.
    const float closing = std::max(ballSpeed - obstacle.velocity.z, MinimumClosingSpeed);
    const float seconds = std::clamp(GapAhead(scene, obstacle) / closing, 0.0f, LookAheadSeconds);
    const float later = dx + obstacle.velocity.x * seconds;
    const float nearest = (dx > 0.0f) != (later > 0.0f) ? 0.0f : std::min(std::abs(dx), std::abs(later));
    return nearest - obstacle.halfExtent.x < lane;
}

BotPlanner::Target BotPlanner::Choose(const SceneSighting& scene, float ballSpeed) {
    const ObstacleSighting* best = nullptr;
    bool bestReachable = false;
    float bestGap = std::numeric_limits<float>::max();
    for (const ObstacleSighting& o : scene.obstacles) {
        if (o.position.z + o.halfExtent.y < scene.ball.z - scene.ballRadius) continue;  // passed
        if (!InTheWay(scene, o, ballSpeed)) continue;
        const bool reachable = StillReachable(scene, o);
        const float gap = GapAhead(scene, o);
        // One that can still be taken goes before one that is already lost.
        if (best && bestReachable && !reachable) continue;
        if (best && reachable == bestReachable && gap >= bestGap) continue;
        best = &o;
        bestReachable = reachable;
        bestGap = gap;
    }
    if (best) return {{best->position.x, best->position.z}, true};
    // Nothing in the way: wait in front of the ball, where a stray obstacle would cross.
    const float waitZ = scene.holder.z + scene.boundsMin.y + 0.5f * scene.holeRadius;
    return {{scene.ball.x, waitZ}, false};
}

}  // namespace Quarro
