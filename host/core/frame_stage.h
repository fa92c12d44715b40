// A host module that takes part in the frame loop (input, physics, tweens, rendering).
#pragma once

namespace host {

class FrameStage {
  public:
    virtual ~FrameStage() = default;
    virtual void OnInput() {}                                       // first in the frame
    virtual void OnFixedStep(float /*fixedDelta*/) {}               // after the components' fixed steps
    virtual void OnTweens(float /*scaled*/, float /*unscaled*/) {}  // after the after-update steps
    virtual void OnRender() {}                                      // after tweens
    virtual void OnEndOfFrame() {}            // after end-of-frame routines and destruction
    virtual void OnPause(bool /*paused*/) {}  // the application went to / came back from the background
};

}  // namespace host
