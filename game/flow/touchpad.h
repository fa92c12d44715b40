// The full-screen touch surface: drags become this frame's steering sample, touches announce
// PointerDown/PointerUp.
//
// Drag deltas come in pixels of the 540×960 surface, so a gesture over the same share of the window
// steers the same at any window size or pixel density. A drag's values hold for the frame it came in
// (the sample of the engine, read by InputManager); a frame without a new drag reads 0. Equal drags in
// consecutive frames (a finger moving at a steady speed) therefore steer in every frame.
#pragma once

#include "host/core/component.h"
#include "host/core/fields_fwd.h"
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

    static void Describe(host::Fields<Touchpad>& f);

  protected:
    void OnEnable() override { receiver_.Join(*this); }
    void OnDisable() override { receiver_.Leave(); }

  private:
    host::PointerReceiver receiver_;
};

}  // namespace Quarro
