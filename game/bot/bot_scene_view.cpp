/*
 * Rebuilds a SceneSighting from the live scene: the game's flags become one phase, the ball and
 * the hole give places and sizes, and a walk down the object trees gathers the obstacles. Nothing
 * is written to the sighting until the ball, the hole and the hole's parent are all found, so a
 * failed Read leaves the previous contents in place. The hole and its opening are kept as handles
 * between calls, which spares a search each frame.
 */
#include "game/bot/bot_scene_view.h"

#include <algorithm>
#include <cmath>

#include "game/ball/player.h"
#include "game/flow/game_manager.h"
#include "game/generation/rotatable_holder.h"
#include "game/hole/game_layers.h"
#include "game/hole/hole.h"
#include "game/hole/hole_material_updater.h"
#include "game/hole/i_obstacle.h"
#include "host/core/engine.h"
#include "host/core/layers.h"
#include "host/physics/rigidbody.h"

namespace Quarro {
namespace {

// Meshes are authored to fit the unit cube, so an object's visible extent along a world axis is the
// unit cube's under its world matrix.
host::Vec2 VisibleHalfExtentXZ(const host::Transform& t) {
    const host::Mat4& m = t.LocalToWorld();
    // The matrix is indexed column first, so this sums the x row. A unit cube turned 45 degrees
    // about y gets about 0.71 on both axes, more than its unturned 0.5.
    const float x = 0.5f * (std::abs(m[0][0]) + std::abs(m[1][0]) + std::abs(m[2][0]));
    const float z = 0.5f * (std::abs(m[0][2]) + std::abs(m[1][2]) + std::abs(m[2][2]));
    return {x, z};
}

// The order decides when several flags are set: a game not started is Ready whatever the others
// say, and a failure goes before a success.
PlayPhase CurrentPhase() {
    if (!GameManager::IsGameStarted()) return PlayPhase::Ready;
    if (GameManager::IsGameFailed()) return PlayPhase::Failed;
    if (GameManager::IsGameSucceed()) return PlayPhase::Succeeded;
    return PlayPhase::Playing;
}

bool IsObstacle(const host::GameObject& object) {
    for (const auto& c : object.Components()) {
        if (dynamic_cast<const IObstacle*>(c.get())) return true;
    }
    return false;
}

ObstacleSighting Sight(const host::GameObject& object) {
    const host::Transform& t = object.GetTransform();
    ObstacleSighting s;
    s.position = t.Position();
    s.halfExtent = VisibleHalfExtentXZ(t);
    // Without a body, or with a kinematic one, the velocity stays zero and the obstacle is taken
    // as standing still.
    if (const auto* body = object.GetComponent<host::Rigidbody>(); body && !body->IsKinematic()) {
        s.velocity = body->Velocity();
    }
    // Only the direct parent is examined, and it counts as a pivot only while its holder is
    // enabled with a nonzero speed.
    if (const host::Transform* parent = t.Parent()) {
        const auto* turner = parent->Object().GetComponent<RotatableHolder>();
        if (turner && turner->IsActiveAndEnabled() && turner->rotationSpeed != 0.0f) {
            s.turning = true;
            s.pivot = parent->Position();
        }
    }
    return s;
}

// Obstacles standing on the road are on their own layer; those already falling into the hole are not.
void Collect(const host::GameObject& object, std::vector<ObstacleSighting>& out) {
    // An inactive object ends the walk here, so its children are skipped with it.
    if (!object.ActiveInHierarchy() || object.DestroyPending()) return;
    if (object.Layer() == GameLayers::ObstacleOutHole && IsObstacle(object)) out.push_back(Sight(object));
    // The walk goes on below an obstacle too, so obstacles nested in one another are each listed.
    for (const host::Transform* child : object.GetTransform().Children()) Collect(child->Object(), out);
}

}  // namespace

Hole* BotSceneView::FindHole(const host::Engine& engine) {
    Hole* hole = hole_.Get();
    if (hole && hole->Object().ActiveInHierarchy()) return hole;
    hole = engine.FindComponent<Hole>();
    hole_ = hole;
    // Looked up together with the hole, so the opening always belongs to the hole found last; it
    // may be missing.
    opening_ = hole ? hole->Object().GetComponent<HoleMaterialUpdater>() : nullptr;
    return hole;
}

bool BotSceneView::Read(const host::Engine& engine, SceneSighting& out) {
    Player* ball = Player::GetInstance();
    Hole* hole = FindHole(engine);
    // The parent is required because its position is the holder that the rectangle is measured
    // from.
    if (!ball || !hole || !hole->GetTransform().Parent()) return false;

    out.phase = CurrentPhase();
    out.ballBroken = ball->IsBroken();
    const host::Transform& ballTransform = ball->GetTransform();
    out.ball = ballTransform.Position();
    out.ballRadius = 0.5f * std::abs(ballTransform.LossyScale().x);

    const host::Transform& holeTransform = hole->GetTransform();
    out.holder = holeTransform.Parent()->Position();
    out.holeLocal = holeTransform.LocalPosition();
    const host::Vec2 a = hole->center - hole->extent;
    const host::Vec2 b = hole->center + hole->extent;
    // A negative extent swaps the corners: center 1 with extent -2 gives 3 and -1, which are put
    // back in order as -1 to 3.
    out.boundsMin = glm::min(a, b);
    out.boundsMax = glm::max(a, b);
    const HoleMaterialUpdater* opening = opening_.Get();
    // Without an opening component the radius counts as 1 before scaling.
    out.holeRadius = (opening ? opening->radius : 1.0f) * std::abs(holeTransform.LossyScale().x);

    // The user interface, the largest tree of the scene, holds no obstacles.
    out.obstacles.clear();
    for (const host::GameObject* root : engine.Roots()) {
        if (root->Layer() != host::Layers::UI) Collect(*root, out.obstacles);
    }
    return true;
}

}  // namespace Quarro
