// One process-wide slot for a service the host installs at start-up (the store, the clock,
// analytics). Reaching for an empty slot is a set-up mistake: it stops with a message saying what to do.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace host {

template <typename Service>
class ServiceSlot {
  public:
    static void Set(Service* service) { installed_ = service; }
    static bool IsSet() { return installed_ != nullptr; }
    static Service& Get(const char* whenMissing) {
        if (!installed_) {
            std::fputs(whenMissing, stderr);
            std::abort();
        }
        return *installed_;
    }

  private:
    static inline Service* installed_ = nullptr;
};

}  // namespace host
