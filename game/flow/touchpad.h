// The full-screen touch surface: drags become steering values, touches announce PointerDown/PointerUp.
#pragma once

#include "host/core/component.h"
#include "host/core/fields.h"
#include "host/ui/pointer_handlers.h"

namespace Quarro {

class Touchpad : public host::Component,
                 public host::IPointerDownHandler,
                 public host::IPointerUpHandler,
                 public host::IDragHandler {
  public:
    static constexpr float DragScale = 0.0061f;  // world units per pixel before sensitivity

    float sensitivity = 20.0f;  // authored

    void OnDrag(const host::PointerEventData& data) override;
    void OnPointerDown(const host::PointerEventData& data) override;
    void OnPointerUp(const host::PointerEventData& data) override;

    // This frame's value for one axis: the new value once, then 0 while it does not change.
    float GetHorizontal();
    float GetVertical();

    static void Describe(host::Fields<Touchpad>& f) { f.Optional("sensitivity", &Touchpad::sensitivity); }

  private:
    static float Read(float current, float& previous);

    float _horizontalValue = 0.0f;
    float _vertivalValue = 0.0f;
    float _previousHorizontalValue = 0.0f;
    float _previousVerticalValue = 0.0f;
};

}  // namespace Quarro
