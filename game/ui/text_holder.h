// A text and an icon side by side, centred as a pair on the holder's origin.
#pragma once

#include <string_view>

#include "framework/core/base.h"
#include "framework/ui/base_text.h"
#include "host/core/fields.h"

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
};

}  // namespace Quarro
