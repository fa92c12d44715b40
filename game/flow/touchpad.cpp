#include "game/flow/touchpad.h"

#include "framework/events/events.h"

namespace Quarro {

void Touchpad::OnDrag(const host::PointerEventData& data) {
    _horizontalValue = data.delta.x * DragScale * sensitivity;
    _vertivalValue = data.delta.y * DragScale * sensitivity;
}

void Touchpad::OnPointerDown(const host::PointerEventData& /*data*/) {
    Tessel::Events::PointerDown.Call();
}

void Touchpad::OnPointerUp(const host::PointerEventData& /*data*/) {
    Tessel::Events::PointerUp.Call();
    _horizontalValue = 0.0f;
    _vertivalValue = 0.0f;
}

float Touchpad::Read(float current, float& previous) {
    const float last = previous;
    previous = current;
    return last == current ? 0.0f : current;
}

float Touchpad::GetHorizontal() {
    return Read(_horizontalValue, _previousHorizontalValue);
}

float Touchpad::GetVertical() {
    return Read(_vertivalValue, _previousVerticalValue);
}

}  // namespace Quarro
