// The current engine's key-value store, for game code's static operations.
#pragma once

#include "host/core/service_slot.h"
#include "host/store/key_value_store.h"

namespace host {

// Set installs the store (not owned), Get returns it and stops with a message when none is installed.
class Prefs : public InstalledService<KeyValueStore> {};

}  // namespace host
