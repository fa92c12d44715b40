// Keeps every address asked for, for tests; refuses what the desktop refuses.
#pragma once

#include <string>
#include <vector>

#include "host/platform/browser.h"

namespace host {

class RecordingBrowser final : public Browser {
  public:
    void OpenUrl(std::string_view address) override {
        (IsWebAddress(address) ? opened_ : refused_).emplace_back(address);
    }
    const std::vector<std::string>& Opened() const { return opened_; }
    const std::vector<std::string>& Refused() const { return refused_; }

  private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
};

}  // namespace host
