// A service the host installs on an engine at start-up (the store, the clock, analytics, the sound
// device...): one slot per interface in each engine, asked for through the interface's static face.
#pragma once

#include <cstddef>

namespace host {

namespace service_internal {
std::size_t NextServiceId();
// The current engine's slot for the service with that id.
void*& CurrentSlot(std::size_t id);
[[noreturn]] void NotInstalled(const char* whatToDo);
}  // namespace service_internal

// Base of a service interface: Set, IsSet and Get on the current engine. Get is the one way to ask for
// a service the caller needs; finding none installed is a set-up mistake and stops the process with the
// interface's `kNotInstalled` message, which says what to do. IsSet is for callers that can do without.
template <typename Service>
class InstalledService {
  public:
    // Installs the service (not owned) on the current engine; nullptr uninstalls it.
    static void Set(Service* service) { service_internal::CurrentSlot(Id()) = service; }
    static bool IsSet() { return service_internal::CurrentSlot(Id()) != nullptr; }
    static Service& Get() {
        void* installed = service_internal::CurrentSlot(Id());
        if (!installed) service_internal::NotInstalled(Service::kNotInstalled);
        return *static_cast<Service*>(installed);
    }

  private:
    static std::size_t Id() {
        static const std::size_t id = service_internal::NextServiceId();
        return id;
    }
};

}  // namespace host
