/*
 * Changes z alone, to the ball's z plus playerOffsetZ; while there is no ball the holder stays
 * put.
 */
#include "game/hole/hole_holder.h"

#include "game/ball/player.h"
#include "host/core/fields.h"

namespace Quarro {

void HoleHolder::Describe(host::Fields<HoleHolder>& f) {
    f.Add("playerOffsetZ", &HoleHolder::playerOffsetZ);
}

void HoleHolder::Update() {
    if (Player* ball = Player::GetInstance()) SetPositionZ(ball->GetPositionZ() + playerOffsetZ);
}

}  // namespace Quarro
