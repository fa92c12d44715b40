// The full-screen touch surface: drags become steering values, touches announce PointerDown/PointerUp.
//
// Drag deltas are measured on the 540×960 surface (host::Surface), so a gesture over the same share of
// the window steers the same at any window size or pixel density. Each drag's value is marked fresh
// and is read once; a frame without a new drag reads 0. Equal drags in consecutive frames (a finger
// moving at a steady speed) therefore steer in every frame.
#pragma once

#include "host/core/component.h"
#include "host/core/fields.h"
#include "host/ui/pointer_receiver.h"

namespace Quarro {

class Touchpad : public host::Component,
                 public host::IPointerDownHandler,
                 public host::IPointerUpHandler,
                 public host::IDragHandler {
  public:
    static constexpr float DragScale = 0.0061f;  // world units per surface pixel before sensitivity

    float sensitivity = 20.0f;  // authored

    void OnDrag(const host::PointerEventData& data) override;
    void OnPointerDown(const host::PointerEventData& data) override;
    void OnPointerUp(const host::PointerEventData& data) override;

    // This frame's value for one axis: the latest drag's value once, then 0 until the next drag.
    float GetHorizontal();
    float GetVertical();

    static void Describe(host::Fields<Touchpad>& f) { f.Optional("sensitivity", &Touchpad::sensitivity); }

  protected:
    void OnEnable() override { receiver_.Join(*this); }
    void OnDisable() override { receiver_.Leave(); }

  private:
    static float Read(float value, bool& fresh);

    host::PointerReceiver receiver_;

    float _horizontalValue = 0.0f;
    float _vertivalValue = 0.0f;
    bool _horizontalFresh = false;  // set by a drag, cleared by the read that uses it
    bool _verticalFresh = false;
};

}  // namespace Quarro
