#include "game/ui/text_holder.h"

#include "host/ui/rect_transform.h"
#include "host/ui/text_graphic.h"

namespace Quarro {

TextHolder::Layout TextHolder::Arrange(float textWidth, float iconWidth, float gap) {
    const float textX = 0.5f * textWidth - 0.5f * (iconWidth + textWidth + gap);
    const float iconX = 0.5f * iconWidth + gap + 0.5f * textWidth + textX;
    return {textX, iconX};
}

void TextHolder::SetText(std::string_view text) {
    Tessel::UI::BaseText* text_ = info.Get();
    Tessel::Core::Base* icon = image.Get();
    if (!text_ || !icon) return;
    text_->SetText(text);
    const host::TextGraphic* component = text_->GetTextComponent();
    const float textWidth = component ? component->PreferredWidth() : 0.0f;
    const auto* iconRect = icon->Object().GetComponent<host::RectTransform>();
    const float iconWidth = iconRect ? iconRect->Size().x : 0.0f;
    const Layout layout = Arrange(textWidth, iconWidth, distanceBetweenComponents);
    text_->SetPositionX(layout.textX);
    icon->SetPositionX(layout.iconX);
}

void TextHolder::SetText(int value) {
    SetText(std::to_string(value));
}

void TextHolder::Describe(host::Fields<TextHolder>& f) {
    f.Add("info", &TextHolder::info);
    f.Add("image", &TextHolder::image);
    f.Optional("distanceBetweenComponents", &TextHolder::distanceBetweenComponents);
}

}  // namespace Quarro
