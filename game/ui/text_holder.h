// A text and an icon side by side, centred as a pair on the holder's origin.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/core/base.h"
#include "framework/ui/base_text.h"
#include "host/core/fields_fwd.h"
#include "host/ui/rect_transform.h"

namespace Quarro {

class TextHolder : public host::Component {
  public:
    static constexpr float DefaultDistance = 30.0f;

    host::Handle<Tessel::UI::BaseText> info;  // authored: the text, on the left
    host::Handle<Tessel::Core::Base> image;   // authored: the icon, on the right
    float distanceBetweenComponents = DefaultDistance;

    void SetText(std::string_view text);
    void SetText(int value);

    // Where the text and the icon go (X positions, canvas units) for a text of width `textWidth`
    // beside an icon of width `iconWidth` with `gap` between them.
    struct Layout {
        float textX;
        float iconX;
    };
    static Layout Arrange(float textWidth, float iconWidth, float gap);

    static void Describe(host::Fields<TextHolder>& f);

  private:
    // What a pair's places are worked out from besides the text.
    struct Measures {
        int fontSize = 0;
        bool bold = false;
        float iconWidth = 0.0f;
        float gap = 0.0f;
        bool operator==(const Measures&) const = default;
    };
    float IconWidth(const Tessel::Core::Base& icon);

    // The same text with the same measures leaves the pair where it is (the success screen shows the
    // same reward every time, in the frame that completes a level).
    std::string arrangedText_;
    std::optional<Measures> arrangedFor_;
    host::Handle<host::RectTransform> iconRect_;  // the icon's rectangle, found once
};

}  // namespace Quarro
