/*
 * Gives a road segment back to its pool in two cases: when the game resets, or when the ball is
 * more than two road lengths past it.
 */
#include "game/generation/road.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/pool/pools_manager.h"
#include "game/ball/player.h"
#include "game/generation/generation_manager.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void Road::Subscribe() {
    subscriptions_.Add(Events::GamePreReset, Bind<&Road::OnGamePreReset>(this));
}

void Road::Unsubscribe() {
    subscriptions_.Clear();
}

void Road::OnGamePreReset() {
    Tessel::Pool::PoolsManager::ReturnElement(this);
}

void Road::Update() {
    Player* ball = Player::GetInstance();
    const float behind = static_cast<float>(2 * GenerationManager::GetRoadLength());
    // With a road length of 50, a segment at z = 100 goes back once the ball is beyond 200.
    if (ball && ball->GetPositionZ() > GetPositionZ() + behind)
        Tessel::Pool::PoolsManager::ReturnElement(this);
}

}  // namespace Quarro
