/*
 * Runs one pooled object through repeated uses. Awake records its scale and body once, OnRetrieved
 * clears what the previous use left behind, and each use ends in ReturnElement, whether the
 * obstacle was passed, reset or swallowed.
 */
#include "game/hole/obstacle.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/pool/pools_manager.h"
#include "game/ball/player.h"
#include "game/hole/game_layers.h"
#include "game/hole/hole_layer_changer.h"
#include "host/core/game_object.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"
#include "host/tween/ease.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void Obstacle::Awake() {
    // Kept because a swallow puts the object under another parent; OnRetrieved restores this scale
    // for the next use.
    originalScale = GetTransform().LocalScale();
    rb = Object().GetComponent<host::Rigidbody>();
    if (auto* collider = Object().GetComponent<host::Collider>()) collider->SetIsTrigger(false);
    Object().DontDestroyOnLoad();
}

void Obstacle::Subscribe() {
    subscriptions_.Add(Events::GamePreReset, Bind<&Obstacle::OnGamePreReset>(this));
}

void Obstacle::Unsubscribe() {
    subscriptions_.Clear();
}

void Obstacle::OnRetrieved() {
    if (rb) {
        // A swallowed obstacle comes back kinematic, so physics has to be given control again.
        rb->SetIsKinematic(false);
        rb->SetAngularVelocity(host::Vec3(0.0f));
        rb->SetVelocity(host::Vec3(0.0f));
    }
    Object().SetLayer(GameLayers::ObstacleOutHole);
    GetTransform().SetLocalScale(originalScale);
    GetTransform().SetRotation(host::IdentityQuat());
}

void Obstacle::SleepUntilReached() {
    if (rb) rb->Sleep();
}

void Obstacle::Update() {
    Player* ball = Player::GetInstance();
    // An obstacle at z 100 goes back to the pool once the ball is beyond z 120.
    if (ball && ball->GetPositionZ() > GetPositionZ() + PassedDistance)
        Tessel::Pool::PoolsManager::ReturnElement(this);
}

void Obstacle::OnGamePreReset() {
    Tessel::Pool::PoolsManager::ReturnElement(this);
}

void Obstacle::OnHitHoleLayerChanger(HoleLayerChanger& layerChanger) {
    // Physics lets go of the body here, leaving the sinking tween to move it.
    if (rb) rb->SetIsKinematic(true);
    GetTransform().SetParent(&layerChanger.GetTransform(), true);
    Object().SetLayer(GameLayers::ObstacleInHole);
    // Local to the new parent, hence read after SetParent; the target mirrors x and z through the
    // trigger's axis.
    const host::Vec3 l = GetLocalPosition();
    Sequence({MoveLocal({-l.x, SinkDepth, -l.z}, SinkDuration).SetEase(host::Ease::InSine),
              OnFinish([self = host::Handle<Obstacle>(this)] {
                  if (Obstacle* o = self.Get()) Tessel::Pool::PoolsManager::ReturnElement(o);
              })});
}

}  // namespace Quarro
