// An on/off switch: a click flips it; listeners hear every change of the state.
#pragma once

#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/core/handle.h"
#include "host/core/signal.h"
#include "host/ui/graphic.h"
#include "host/ui/pointer_receiver.h"

namespace host {

class Toggle : public Component, public IPointerClickHandler {
  public:
    bool IsOn() const { return isOn_; }
    // Notifies the listeners when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Signal<bool>& OnValueChanged() { return onValueChanged_; }

    // The check mark: a graphic that is enabled exactly while the toggle is on (optional).
    Graphic* GetGraphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEventData& data) override;

    static void Describe(Fields<Toggle>& f);

  protected:
    void OnEnable() override;
    void OnDisable() override { receiver_.Leave(); }

  private:
    void ShowState();

    bool isOn_ = true;
    Handle<Graphic> graphic_;
    Signal<bool> onValueChanged_;
    PointerReceiver receiver_;
};

}  // namespace host
