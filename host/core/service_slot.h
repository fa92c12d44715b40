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

// Base of a service interface that the host installs once per process: Set, IsSet and Get for it.
// The interface says in `kNotInstalled` what to do when Get finds nothing installed.
template <typename Service>
class InstalledService {
  public:
    // Installs the process-wide service (not owned); nullptr uninstalls it.
    static void Set(Service* service) { ServiceSlot<Service>::Set(service); }
    static bool IsSet() { return ServiceSlot<Service>::IsSet(); }
    // The installed service; stops with the interface's message when none is installed.
    static Service& Get() { return ServiceSlot<Service>::Get(Service::kNotInstalled); }
};

}  // namespace host
