/*
 * Puts a text and an icon next to each other. SetText stores the text, measures both parts and
 * passes the widths to Arrange, skipping the move when nothing that decides the positions has
 * changed.
 */
#include "game/ui/text_holder.h"

#include "host/core/fields.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text_graphic.h"

namespace Quarro {

// Both results are centres. Text 100, icon 40 and gap 30 make 170 in all: textX is 50 - 85 = -35
// and iconX is 20 + 30 + 50 - 35 = 65, so the pair spans -85 to 85.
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
    const Measures measures{component ? component->FontSize() : 0, component && component->Bold(),
                            IconWidth(*icon), distanceBetweenComponents};
    if (arrangedFor_ == measures && arrangedText_ == text) return;
    const float textWidth = component ? component->PreferredWidth() : 0.0f;
    const Layout layout = Arrange(textWidth, measures.iconWidth, measures.gap);
    text_->SetPositionX(layout.textX);
    icon->SetPositionX(layout.iconX);
    arrangedText_.assign(text);
    arrangedFor_ = measures;
}

float TextHolder::IconWidth(const Tessel::Core::Base& icon) {
    // The kept rectangle belongs to one object; if `image` points at another, it is looked up
    // again.
    if (!iconRect_ || &iconRect_->Object() != &icon.Object())
        iconRect_ = host::Handle<host::RectTransform>(icon.Object().GetComponent<host::RectTransform>());
    return iconRect_ ? iconRect_->Size().x : 0.0f;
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
