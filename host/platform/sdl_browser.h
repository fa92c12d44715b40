// The desktop browser through SDL_OpenURL, which starts the desktop's opener: on the platform worker,
// never in the frame. Headless, or on SDL's offscreen driver where nobody would see it, the address is
// traced and checked but not opened.
#pragma once

#include "host/platform/browser.h"
#include "host/platform/platform_worker.h"

namespace host {

class SdlBrowser final : public Browser {
  public:
    // Without a worker nothing is opened.
    explicit SdlBrowser(PlatformWorker* worker = nullptr) : worker_(worker) {}

    // Traced as "platform open-url <address>" when it is a web address.
    void OpenUrl(std::string_view address) override;

  private:
    [[maybe_unused]] PlatformWorker* worker_;  // the page's browser (web_browser.cpp) needs none
};

}  // namespace host
