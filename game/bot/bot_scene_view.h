// What the autoplay bot sees of the game each frame, read from the scene as a player would see it on
// screen: the state the screens show, the ball, the hole and the rectangle it slides in, and every
// obstacle still standing on the road with its visible size and motion.
#pragma once

#include <vector>

#include "host/core/handle.h"
#include "host/core/math.h"

namespace host {
class Engine;
}

namespace Quarro {

enum class PlayPhase { Ready, Playing, Failed, Succeeded };

struct ObstacleSighting {
    host::Vec3 position{0.0f};
    host::Vec2 halfExtent{0.0f};  // half-size of its visible box along world x and z
    host::Vec3 velocity{0.0f};
    bool turning = false;  // part of a group that turns about `pivot`
    host::Vec3 pivot{0.0f};
};

struct SceneSighting {
    PlayPhase phase = PlayPhase::Ready;
    bool ballBroken = false;
    host::Vec3 ball{0.0f};
    float ballRadius = 0.5f;
    host::Vec3 holder{0.0f};     // the point the hole's rectangle is measured from, following the ball
    host::Vec3 holeLocal{0.0f};  // the hole's place in that rectangle's space
    host::Vec2 boundsMin{0.0f};  // the rectangle: x across, y along the road (holder space)
    host::Vec2 boundsMax{0.0f};
    float holeRadius = 0.0f;
    std::vector<ObstacleSighting> obstacles;

    host::Vec3 Hole() const { return holder + holeLocal; }
};

class Hole;
class HoleMaterialUpdater;

class BotSceneView {
  public:
    // Fills `out` from the scene; false when the scene has no ball or hole to look at. `out`'s
    // storage is reused, so a warm view allocates nothing.
    bool Read(const host::Engine& engine, SceneSighting& out);

  private:
    // Found once and looked for again only when gone or switched off.
    Hole* FindHole(const host::Engine& engine);

    host::Handle<Hole> hole_;
    host::Handle<HoleMaterialUpdater> opening_;
};

}  // namespace Quarro
