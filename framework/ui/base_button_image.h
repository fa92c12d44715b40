// A button that shows one picture while held and another while not.
#pragma once

#include <string>

#include "framework/ui/base_button.h"

namespace Tessel::UI {

class BaseButtonImage : public BaseButton {
  public:
    // Sprite paths, as the image's "sprite".
    std::string normalImage;
    std::string pressedImage;

    void OnPointerDown(const host::PointerEventData& eventData) override;
    void OnPointerUp(const host::PointerEventData& eventData) override;

    static void Describe(host::Fields<BaseButtonImage>& f) { DescribeButtonImage(f); }

  protected:
    void Awake() override;

    // Adds "onClick", "normalImage" and "pressedImage" to a derived button's description.
    template <typename T>
    static void DescribeButtonImage(host::Fields<T>& f) {
        DescribeButton(f);
        f.template Add<std::string>("normalImage", &BaseButtonImage::normalImage);
        f.template Add<std::string>("pressedImage", &BaseButtonImage::pressedImage);
    }

  private:
    void Show(const std::string& sprite);
};

}  // namespace Tessel::UI
