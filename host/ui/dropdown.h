// A choice of one option from a list: a click opens the list over the canvas, a click on an option
// chooses it and closes the list, a click anywhere else closes it.
#pragma once

#include <string>
#include <vector>

#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/core/handle.h"
#include "host/core/signal.h"
#include "host/ui/pointer_receiver.h"
#include "host/ui/text_graphic.h"

namespace host {

// How the open list looks. Plain by default: a white list, the chosen item grey, black text. With a
// sprite the list and the chosen item's highlight are drawn with it (9-sliced by `border`), inset by
// `padding`, and a shadow sprite may lie under the list.
struct DropdownStyle {
    std::string sprite;  // texture path under the assets, e.g. "ui/button.png"
    Vec4 border{0.0f};   // nine-slice borders of the sprite, in its pixels
    Color listColor{1.0f};
    Color chosenColor{0.85f, 0.85f, 0.85f, 1.0f};
    Color textColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool boldChosen = false;  // the chosen option in the bold face
    float padding = 0.0f;     // canvas units between the list's edge and its items
    std::string shadowSprite;
    Vec4 shadowBorder{0.0f};
    float shadowSpread = 0.0f;  // canvas units the shadow reaches past the list on each side
    Vec2 shadowOffset{0.0f};    // canvas units, y up

    static void Describe(Fields<DropdownStyle>& f);
};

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

    const DropdownStyle& Style() const { return style_; }
    void SetStyle(DropdownStyle style) { style_ = std::move(style); }

    // The open list: a full-canvas blocker and, above it, one item per option below the dropdown.
    bool IsExpanded() const { return list_.Alive(); }
    GameObject* List() const { return list_.Get(); }
    void Show();
    void Hide();

    void OnPointerClick(const PointerEventData& data) override;

    static void Describe(Fields<Dropdown>& f);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int Clamped(int value) const;
    void RefreshCaption();

    std::vector<std::string> options_;
    int value_ = 0;
    Handle<TextGraphic> captionText_;
    DropdownStyle style_;
    Signal<int> onValueChanged_;
    Handle<GameObject> blocker_;
    Handle<GameObject> list_;
    PointerReceiver receiver_;
};

}  // namespace host
