// The system browser: opens a web address.
#pragma once

#include <string_view>

namespace host {

class Browser {
  public:
    virtual ~Browser() = default;
    // Only http and https addresses are opened; anything else is refused and logged.
    virtual void OpenUrl(std::string_view address) = 0;

    // Installs the process-wide service (not owned); nullptr uninstalls it.
    static void Set(Browser* browser);
    // The installed service; aborts with a message when none is installed.
    static Browser& Get();
    static bool IsSet();
};

// Whether `address` is an absolute http or https address with a host and nothing a shell or a launcher
// could take for more than one argument (no spaces or control characters).
bool IsWebAddress(std::string_view address);

}  // namespace host
