// A text wrapper: the text component of its own object (plain or rich), with setters and tweens.
#pragma once

#include <string>
#include <string_view>

#include "framework/core/base.h"
#include "host/core/fields_fwd.h"
#include "host/core/math.h"
#include "host/tween/tween_handle.h"
#include "host/ui/text_graphic.h"

namespace Tessel::UI {

class BaseText : public Core::Base {
  public:
    virtual host::TextGraphic* GetTextComponent();
    virtual void SetText(std::string_view text);
    // Plain decimal: a minus sign for negative numbers, no grouping.
    virtual void SetText(int number);
    // Tweens of the text's colour, or of its alpha alone, from the current value.
    virtual host::TweenHandle TweenColor(host::Color to, float duration);
    virtual host::TweenHandle TweenFade(float to, float duration);
    // Reveals `to` one character (UTF-8 code point) at a time over `duration`, from nothing. Rich-text
    // tags are kept whole and style the characters already shown; the text ends exactly as `to`.
    virtual host::TweenHandle TweenText(std::string to, float duration);

    static void Describe(host::Fields<BaseText>&) {}

  protected:
    void Awake() override;

    // The text component of this object, looked up at creation.
    host::TextGraphic* textComponent = nullptr;

  private:
    host::TextGraphic& RequireText();
};

}  // namespace Tessel::UI
