// Advances the tweening library once per frame, after the after-update steps.
#pragma once

#include "host/core/frame_stage.h"
#include "host/tween/tweens.h"

namespace host {

class TweenStage final : public FrameStage {
  public:
    void OnTweens(float scaled, float unscaled) override { Tweens::Update(scaled, unscaled); }
};

}  // namespace host
