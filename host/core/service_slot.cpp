/*
 * Numbers service interfaces process-wide and keeps, in each engine's state, a table of untyped
 * pointers indexed by those numbers.
 */
#include "host/core/service_slot.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/core/engine.h"

namespace host::service_internal {
namespace {
struct Slots {
    std::vector<void*> installed;
};
}  // namespace

std::size_t NextServiceId() {
    static std::size_t next = 0;
    return next++;
}

void*& CurrentSlot(std::size_t id) {
    std::vector<void*>& installed = Engine::Current().State<Slots>().installed;
    // Even a query grows the table, and growth moves the slots, so don't keep the returned
    // reference.
    if (id >= installed.size()) installed.resize(id + 1, nullptr);
    return installed[id];
}

void NotInstalled(const char* whatToDo) {
    std::fputs(whatToDo, stderr);
    std::abort();
}

}  // namespace host::service_internal
