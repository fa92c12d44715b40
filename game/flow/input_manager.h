// Turns the touch surface's values into this frame's two steering values.
#pragma once

#include "game/flow/touchpad.h"
#include "host/core/component.h"
#include "host/core/fields.h"

namespace Quarro {

class InputManager : public host::Component {
  public:
    host::Handle<Touchpad> touchpad;  // authored

    static float GetHorizontal() { return horizontal; }
    static float GetVertical() { return vertical; }

    static void Describe(host::Fields<InputManager>& f) { f.Add("touchpad", &InputManager::touchpad); }

    // Kept from one Update to the next, so several readers in a frame get the same value.
    static inline float horizontal = 0.0f;
    static inline float vertical = 0.0f;

  protected:
    void Update() override {
        Touchpad* pad = touchpad.Get();
        // Reading the pad uses up the drag's value, so it is read in this one place and stored.
        // Without a touchpad both axes are 0.
        horizontal = pad ? pad->GetHorizontal() : 0.0f;
        vertical = pad ? pad->GetVertical() : 0.0f;
    }
};

}  // namespace Quarro
