/*
 * Reads the image's colour at creation, then answers each press or release by killing the running
 * sequences and starting one 0.2 second tint.
 */
#include "framework/ui/base_button_color.h"

namespace Tessel::UI {

void BaseButtonColor::Awake() {
    BaseButton::Awake();
    normalColor = GetColor();
}

void BaseButtonColor::OnPointerDown(const host::PointerEventData&) {
    KillSequences(false);
    Sequence({Color(pressedColor, kTintTime)});
}

void BaseButtonColor::OnPointerUp(const host::PointerEventData&) {
    KillSequences(false);
    Sequence({Color(normalColor, kTintTime)});
}

}  // namespace Tessel::UI
