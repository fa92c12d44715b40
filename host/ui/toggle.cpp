/*
 * Keeps a toggle's state and its graphic's enabled flag in step; a click goes through SetIsOn,
 * which emits only on a change.
 */
#include "host/ui/toggle.h"

#include "host/core/fields.h"

namespace host {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // State and graphic change before the emit, so listeners already see the new value.
    SetIsOnWithoutNotify(on);
    onValueChanged_.Emit(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    receiver_.Join(*this);
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::Describe(Fields<Toggle>& f) {
    f.Optional("isOn", &Toggle::isOn_).Optional("graphic", &Toggle::graphic_);
}

}  // namespace host
