// Process-wide access to the key-value store for game code's static operations.
#pragma once

#include "host/store/key_value_store.h"

namespace host {

class Prefs {
  public:
    // Installs the store (not owned); nullptr uninstalls it.
    static void Set(KeyValueStore* store);
    // The installed store; aborts with a message when none is installed.
    static KeyValueStore& Get();
    static bool IsSet();
};

}  // namespace host
