/*
 * Forwards the three Prefs calls to the one ServiceSlot for KeyValueStore, so they share its
 * state; Get adds the message for an empty slot.
 */
#include "host/store/prefs.h"

#include "host/core/service_slot.h"

namespace host {

void Prefs::Set(KeyValueStore* store) {
    ServiceSlot<KeyValueStore>::Set(store);
}

bool Prefs::IsSet() {
    return ServiceSlot<KeyValueStore>::IsSet();
}

KeyValueStore& Prefs::Get() {
    return ServiceSlot<KeyValueStore>::Get(
        "host::Prefs::Get(): no key-value store installed. Call host::Prefs::Set() at start-up "
        "(in tests: with a SqliteStore opened on a temporary folder).\n");
}

}  // namespace host
