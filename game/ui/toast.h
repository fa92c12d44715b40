// A short note that fades in over a pill, stays a moment and fades out ("Saved" after a share), in the
// current language. Inactive at rest; each Show starts it again.
#pragma once

#include <string>

#include "framework/core/base.h"
#include "framework/ui/base_text.h"
#include "host/core/fields.h"

namespace Quarro::UI {

class Toast : public Tessel::Core::Base {
  public:
    static constexpr float InTime = 0.2f;
    static constexpr float HoldTime = 1.2f;
    static constexpr float OutTime = 0.35f;

    std::string key;                           // authored: the localization key of the note
    host::Handle<Tessel::UI::BaseText> label;  // authored: the note's text, on the pill
    float pillFade = 0.85f;                    // the pill's own opacity while shown

    void Show();

    static void Describe(host::Fields<Toast>& f);

  protected:
    // Cut short by its screen going away, it does not come back with the screen.
    void OnDisable() override;
};

}  // namespace Quarro::UI
