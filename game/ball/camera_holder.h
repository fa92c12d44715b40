// Keeps the camera rig on the ball: the rig follows the ball's position, its rotation stays as authored.
#pragma once

#include "framework/core/base.h"

namespace Quarro {

class CameraHolder : public Tessel::Core::Base {
  protected:
    // After the per-frame steps, so that the view shows the ball where it is drawn this frame.
    void LateUpdate() override;
};

}  // namespace Quarro
