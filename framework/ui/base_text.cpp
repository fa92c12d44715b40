/*
 * Forwards text changes to the component found in Awake and builds tweens that write to it later.
 * Setters and tweens go through RequireText first, so an object without a text component throws at
 * the call itself and not in some later update. The tweens capture a handle instead of the raw
 * pointer, and their setters write nothing once the component is gone.
 */
#include "framework/ui/base_text.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/core/not_implemented.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/tween/tweens.h"
#include "host/ui/rich_text_markup.h"

namespace Tessel::UI {
namespace {

// What a text reveal needs between updates, shared by the tween's setter.
struct Reveal {
    std::string target;
    std::size_t length = 0;
    // Larger than any real count, so the first update writes the text even when it reveals 0
    // characters.
    std::size_t shown = static_cast<std::size_t>(-1);
};

}  // namespace

void BaseText::Awake() {
    textComponent = Object().GetComponent<host::TextGraphic>();
    if (!textComponent) host::Log::Error("ui", "text \"" + Object().Name() + "\" has no Text or RichText");
}

host::TextGraphic& BaseText::RequireText() {
    if (!textComponent) throw Core::NotImplementedException("The object has no text component.");
    return *textComponent;
}

// Null when the object has no text component; unlike the setters, this does not throw.
host::TextGraphic* BaseText::GetTextComponent() {
    return textComponent;
}

void BaseText::SetText(std::string_view text) {
    RequireText().SetText(text);
}

void BaseText::SetText(int number) {
    SetText(std::to_string(number));
}

host::TweenHandle BaseText::TweenColor(host::Color to, float duration) {
    host::Handle<host::TextGraphic> text(&RequireText());
    return host::Tweens::Color([text] { return text ? text->GetColor() : host::Color(0.0f); },
                               [text](const host::Color& c) {
                                   if (text) text->SetColor(c);
                               },
                               to, duration)
        .SetTarget(text->HandleId());
}

host::TweenHandle BaseText::TweenFade(float to, float duration) {
    host::Handle<host::TextGraphic> text(&RequireText());
    return host::Tweens::Float([text] { return text ? text->Alpha() : 0.0f; },
                               [text](float a) {
                                   if (text) text->SetAlpha(a);
                               },
                               to, duration)
        .SetTarget(text->HandleId());
}

host::TweenHandle BaseText::TweenText(std::string to, float duration) {
    host::Handle<host::TextGraphic> text(&RequireText());
    auto reveal = std::make_shared<Reveal>();
    // Measured before the move below takes the contents of `to`.
    reveal->length = host::RichTextVisibleLength(to);
    reveal->target = std::move(to);
    const float length = static_cast<float>(reveal->length);
    return host::Tweens::Value(
               0.0f, length, duration,
               [text, reveal](float shown) {
                   if (!text) return;
                   // Eases that overshoot leave the range: reveal none or all then.
                   const float clamped =
                       std::clamp(std::floor(shown), 0.0f, static_cast<float>(reveal->length));
                   const auto count = static_cast<std::size_t>(clamped);
                   // With 10 visible characters, 3.7 floors to 3 and an overshoot to 11.2 clamps
                   // to 10. Further updates between 3 and 4 stop here, so the text is set once per
                   // step and not once per update.
                   if (count == reveal->shown) return;
                   reveal->shown = count;
                   // At full length the target itself is written, so whatever follows the last
                   // visible character is kept too.
                   text->SetText(count == reveal->length ? reveal->target
                                                         : host::RichTextPrefix(reveal->target, count));
               })
        .SetTarget(text->HandleId());
}

}  // namespace Tessel::UI
