// A button that shrinks while held and grows back on release.
#pragma once

#include "framework/ui/base_button.h"

namespace Tessel::UI {

class BaseButtonScale : public BaseButton {
  public:
    void OnPointerDown(const host::PointerEventData& eventData) override;
    void OnPointerUp(const host::PointerEventData& eventData) override;

    static void Describe(host::Fields<BaseButtonScale>& f) { DescribeButton(f); }

  private:
    static constexpr float kPressedScale = 0.8f;
    static constexpr float kScaleTime = 0.1f;
};

}  // namespace Tessel::UI
