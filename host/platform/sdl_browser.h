// The desktop browser through SDL_OpenURL. Headless, or on SDL's offscreen driver where nobody would see
// it, the address is traced and checked but not opened.
#pragma once

#include "host/platform/browser.h"

namespace host {

class SdlBrowser final : public Browser {
  public:
    // Traced as "platform open-url <address>" when it is a web address.
    void OpenUrl(std::string_view address) override;
};

}  // namespace host
