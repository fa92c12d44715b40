// This frame's two steering values, as the touch surface measured them (see SteeringSample).
#pragma once

#include "game/flow/steering_sample.h"
#include "game/flow/touchpad.h"
#include "host/core/component.h"
#include "host/core/engine.h"
#include "host/core/fields.h"

namespace Quarro {

class InputManager : public host::Component {
  public:
    host::Handle<Touchpad> touchpad;  // authored

    // The current engine's values for this frame (0 in a frame without a drag).
    static float GetHorizontal() { return Sample().Horizontal(host::Time::FrameCount()); }
    static float GetVertical() { return Sample().Vertical(host::Time::FrameCount()); }

    static void Describe(host::Fields<InputManager>& f) { f.Add("touchpad", &InputManager::touchpad); }

  private:
    static const SteeringSample& Sample() { return host::Engine::Current().State<SteeringSample>(); }
};

}  // namespace Quarro
