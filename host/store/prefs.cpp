#include "host/store/prefs.h"

#include <cstdio>
#include <cstdlib>

namespace host {
namespace {

KeyValueStore*& Installed() {
    static KeyValueStore* store = nullptr;
    return store;
}

}  // namespace

void Prefs::Set(KeyValueStore* store) {
    Installed() = store;
}

bool Prefs::IsSet() {
    return Installed() != nullptr;
}

KeyValueStore& Prefs::Get() {
    if (!Installed()) {
        std::fputs(
            "host::Prefs::Get(): no key-value store installed. Call host::Prefs::Set() at start-up "
            "(in tests: with a SqliteStore opened on a temporary folder).\n",
            stderr);
        std::abort();
    }
    return *Installed();
}

}  // namespace host
