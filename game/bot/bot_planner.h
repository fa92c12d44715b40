// Decides where the autoplay bot wants the hole: on the nearest obstacle that would reach the ball, or
// waiting just ahead of the ball when nothing threatens it.
#pragma once

#include "game/bot/bot_scene_view.h"

namespace Quarro {

class BotPlanner {
  public:
    // Extra width on each side of the ball's path within which an obstacle counts as in the way.
    static constexpr float LaneMargin = 0.35f;
    // How far ahead a sliding obstacle's motion is followed to see whether it drifts into the path.
    static constexpr float LookAheadSeconds = 3.0f;
    static constexpr float MinimumClosingSpeed = 0.5f;  // units per second

    struct Target {
        host::Vec2 point{0.0f};  // world x, z
        bool threat = false;     // chasing an obstacle rather than waiting
    };

    // `ballSpeed` in units per second, as seen over the last frames.
    static Target Choose(const SceneSighting& scene, float ballSpeed);

    // Whether the obstacle would touch the ball if nothing took it away.
    static bool InTheWay(const SceneSighting& scene, const ObstacleSighting& obstacle, float ballSpeed);
};

}  // namespace Quarro
