#include "game/flow/touchpad.h"

#include "framework/events/events.h"
#include "game/flow/steering_sample.h"
#include "host/core/engine.h"
#include "host/core/fields.h"

namespace Quarro {

void Touchpad::Describe(host::Fields<Touchpad>& f) {
    f.Optional("sensitivity", &Touchpad::sensitivity);
}

void Touchpad::OnDrag(const host::PointerEventData& data) {
    host::Engine& engine = Object().GetEngine();
    engine.State<SteeringSample>().Set(engine.Context().time.frame, data.delta.x * DragScale * sensitivity,
                                       data.delta.y * DragScale * sensitivity);
}

void Touchpad::OnPointerDown(const host::PointerEventData& /*data*/) {
    Tessel::Events::PointerDown.Call();
}

void Touchpad::OnPointerUp(const host::PointerEventData& /*data*/) {
    Tessel::Events::PointerUp.Call();
    // A release ends the steering of its frame, even after a drag in the same frame.
    host::Engine& engine = Object().GetEngine();
    engine.State<SteeringSample>().Set(engine.Context().time.frame, 0.0f, 0.0f);
}

}  // namespace Quarro
