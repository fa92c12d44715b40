// A choice of one option from a list: a click opens the list over the canvas, a click on an option
// chooses it and closes the list, a click anywhere else closes it.
#pragma once

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/fields.h"
#include "host/core/handle.h"
#include "host/core/signal.h"
#include "host/ui/pointer_handlers.h"
#include "host/ui/text_graphic.h"

namespace host {

class Dropdown : public Component, public IPointerClickHandler {
  public:
    const std::vector<std::string>& Options() const { return options_; }
    // Keeps the value within the new options, without notifying.
    void SetOptions(std::vector<std::string> options);

    // Index of the chosen option (0 when there are none).
    int Value() const { return value_; }
    // Clamped to the options; notifies the listeners when the value changes.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    Signal<int>& OnValueChanged() { return onValueChanged_; }

    // The text that shows the chosen option (optional).
    TextGraphic* CaptionText() const { return captionText_.Get(); }
    void SetCaptionText(TextGraphic* text);

    // The open list: a full-canvas blocker and, above it, one item per option below the dropdown.
    bool IsExpanded() const { return list_.Alive(); }
    GameObject* List() const { return list_.Get(); }
    void Show();
    void Hide();

    void OnPointerClick(const PointerEventData& data) override;

    static void Describe(Fields<Dropdown>& f);

  protected:
    void OnEnable() override { RefreshCaption(); }
    void OnDisable() override { Hide(); }

  private:
    int Clamped(int value) const;
    void RefreshCaption();

    std::vector<std::string> options_;
    int value_ = 0;
    Handle<TextGraphic> captionText_;
    Signal<int> onValueChanged_;
    Handle<GameObject> blocker_;
    Handle<GameObject> list_;
};

}  // namespace host
