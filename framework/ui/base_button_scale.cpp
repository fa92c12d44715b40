/*
 * Press and release each replace the running sequences with a 0.1 second scaling, to 0.8 and back
 * to 1.
 */
#include "framework/ui/base_button_scale.h"

namespace Tessel::UI {

void BaseButtonScale::OnPointerDown(const host::PointerEventData&) {
    KillSequences(false);
    Sequence({Scale(kPressedScale, kScaleTime)});
}

void BaseButtonScale::OnPointerUp(const host::PointerEventData&) {
    KillSequences(false);
    Sequence({Scale(1.0f, kScaleTime)});
}

}  // namespace Tessel::UI
