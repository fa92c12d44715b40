/*
 * Follows the ball in z only; without a ball it stays put.
 */
#include "game/hole/hole_holder.h"

#include "game/ball/player.h"

namespace Quarro {

void HoleHolder::Update() {
    if (Player* ball = Player::GetInstance()) SetPositionZ(ball->GetPositionZ() + playerOffsetZ);
}

}  // namespace Quarro
