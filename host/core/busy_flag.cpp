/*
 * Reports the refused operation and the running walk on stderr, then aborts.
 */
#include "host/core/busy_flag.h"

#include <cstdio>
#include <cstdlib>

namespace host {

void BusyFlag::Fail(const char* operation, const char* fix) const {
    std::fprintf(stderr, "%s: %s is running; %s\n", operation, what_, fix);
    std::abort();
}

}  // namespace host
