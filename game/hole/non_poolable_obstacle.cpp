/*
 * Takes a hand-placed obstacle from a sleeping body to its destruction. Being passed by the ball,
 * a game reset and the end of the sinking move all lead to DestroyObstacle. A swallow first makes
 * the object a child of the trigger, so that it sinks while travelling with the hole.
 */
#include "game/hole/non_poolable_obstacle.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/ball/player.h"
#include "game/hole/game_layers.h"
#include "game/hole/hole_layer_changer.h"
#include "game/hole/obstacle.h"
#include "host/core/engine.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"
#include "host/tween/ease.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void NonPoolableObstacle::Awake() {
    Object().SetLayer(GameLayers::ObstacleOutHole);
    if (auto* body = Object().GetComponent<host::Rigidbody>()) {
        body->SetIsKinematic(false);
        body->Sleep();  // as a pooled obstacle of a group is placed (a turning group makes it kinematic)
    }
    if (auto* collider = Object().GetComponent<host::Collider>()) collider->SetIsTrigger(false);
    subscriptions_.Add(Events::GamePreReset, Bind<&NonPoolableObstacle::OnGamePreReset>(this));
}

void NonPoolableObstacle::Update() {
    Player* ball = Player::GetInstance();
    if (ball && ball->GetPositionZ() > GetPositionZ() + Obstacle::PassedDistance) DestroyObstacle();
}

void NonPoolableObstacle::OnGamePreReset() {
    DestroyObstacle();
}

void NonPoolableObstacle::DestroyObstacle() {
    // Unsubscribed before destruction is requested, so a later reset event finds no callback here.
    subscriptions_.Clear();
    host::Destroy(Object());
}

void NonPoolableObstacle::OnHitHoleLayerChanger(HoleLayerChanger& layerChanger) {
    if (auto* body = Object().GetComponent<host::Rigidbody>()) body->SetIsKinematic(true);
    GetTransform().SetParent(&layerChanger.GetTransform(), true);
    Object().SetLayer(GameLayers::ObstacleInHole);
    // Read after the change of parent, so it is relative to the trigger. Negating x and z carries
    // the obstacle across the axis: from x 1 it ends at x -1.
    const host::Vec3 l = GetLocalPosition();
    Sequence(
        {MoveLocal({-l.x, Obstacle::SinkDepth, -l.z}, Obstacle::SinkDuration).SetEase(host::Ease::InSine),
         OnFinish([self = host::Handle<NonPoolableObstacle>(this)] {
             if (NonPoolableObstacle* o = self.Get()) o->DestroyObstacle();
         })});
}

}  // namespace Quarro
