/*
 * Swaps the sprite at once on press and release, with no tween in between.
 */
#include "framework/ui/base_button_image.h"

namespace Tessel::UI {

void BaseButtonImage::Awake() {
    // Must come first: Show does nothing until the base has found the image.
    BaseButton::Awake();
    Show(normalImage);
}

void BaseButtonImage::OnPointerDown(const host::PointerEventData&) {
    KillSequences(false);
    Show(pressedImage);
}

void BaseButtonImage::OnPointerUp(const host::PointerEventData&) {
    KillSequences(false);
    Show(normalImage);
}

void BaseButtonImage::Show(const std::string& sprite) {
    if (image) image->SetSprite(sprite);
}

}  // namespace Tessel::UI
