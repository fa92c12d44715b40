// The system browser: opens a web address.
#pragma once

#include <string_view>

#include "host/core/service_slot.h"

namespace host {

class Browser : public InstalledService<Browser> {
  public:
    virtual ~Browser() = default;
    // Only http and https addresses are opened; anything else is refused and logged.
    virtual void OpenUrl(std::string_view address) = 0;

    // What Get says when no service is installed.
    static constexpr const char* kNotInstalled =
        "host::Browser::Get(): no browser installed. Call host::Browser::Set() at start-up (SdlBrowser in "
        "the game, RecordingBrowser in tests).\n";
};

// Whether `address` is an absolute http or https address with a host and nothing a shell or a launcher
// could take for more than one argument (no spaces or control characters).
bool IsWebAddress(std::string_view address);

}  // namespace host
