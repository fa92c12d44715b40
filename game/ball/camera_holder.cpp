/*
 * Copies the ball's position to the rig, or leaves the rig where it is when there is no ball.
 */
#include "game/ball/camera_holder.h"

#include "game/ball/player.h"

namespace Quarro {

void CameraHolder::LateUpdate() {
    if (Player* ball = Player::GetInstance()) SetPosition(ball->GetPosition());
}

}  // namespace Quarro
