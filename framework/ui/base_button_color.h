// A button whose image tints to the pressed colour while held and back to its own colour on release.
#pragma once

#include "framework/ui/base_button.h"

namespace Tessel::UI {

class BaseButtonColor : public BaseButton {
  public:
    host::Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};

    void OnPointerDown(const host::PointerEventData& eventData) override;
    void OnPointerUp(const host::PointerEventData& eventData) override;

    static void Describe(host::Fields<BaseButtonColor>& f) { DescribeButtonColor(f); }

  protected:
    void Awake() override;

    // Adds "onClick" and "pressedColor" to a derived button's description.
    template <typename T>
    static void DescribeButtonColor(host::Fields<T>& f) {
        DescribeButton(f);
        f.template Optional<host::Color>("pressedColor", &BaseButtonColor::pressedColor);
    }

    // The image's colour when the button was created.
    host::Color normalColor{1.0f};

  private:
    static constexpr float kTintTime = 0.2f;
};

}  // namespace Tessel::UI
