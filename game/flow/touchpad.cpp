/*
 * Turns drags into steering values that are handed out once per axis, and passes touches on as
 * events. OnDrag stores both values and marks them fresh; Read clears the mark on first use.
 */
#include "game/flow/touchpad.h"

#include "framework/events/events.h"
#include "host/input/surface.h"

namespace Quarro {

void Touchpad::OnDrag(const host::PointerEventData& data) {
    const host::Vec2 delta = host::Surface::DeltaFromScreen(data.delta);
    // A drag of 10 surface pixels at sensitivity 20 gives 10 * 0.0061 * 20 = 1.22. A later drag
    // replaces an unread value rather than adding to it.
    _horizontalValue = delta.x * DragScale * sensitivity;
    _vertivalValue = delta.y * DragScale * sensitivity;
    _horizontalFresh = true;
    _verticalFresh = true;
}

void Touchpad::OnPointerDown(const host::PointerEventData& /*data*/) {
    Tessel::Events::PointerDown.Call();
}

void Touchpad::OnPointerUp(const host::PointerEventData& /*data*/) {
    Tessel::Events::PointerUp.Call();
    _horizontalValue = 0.0f;
    _vertivalValue = 0.0f;
}

float Touchpad::Read(float value, bool& fresh) {
    const bool wasFresh = fresh;
    fresh = false;
    return wasFresh ? value : 0.0f;
}

float Touchpad::GetHorizontal() {
    return Read(_horizontalValue, _horizontalFresh);
}

float Touchpad::GetVertical() {
    return Read(_vertivalValue, _verticalFresh);
}

}  // namespace Quarro
