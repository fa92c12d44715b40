// The current engine's keyboard state (see host/core/key_states.h) and the names of the keys.
#pragma once

#include <optional>
#include <string_view>

#include "host/core/frame_context.h"
#include "host/core/key_states.h"

namespace host {

class Keyboard {
  public:
    static bool WentDown(Key key) { return Keys().WentDown(key); }
    static bool IsDown(Key key) { return Keys().IsDown(key); }
    static void Press(Key key) { Keys().Press(key); }
    static void Release(Key key) { Keys().Release(key); }

    static std::optional<Key> FromName(std::string_view name);
    // The name FromName reads back.
    static std::string_view Name(Key key);

  private:
    static KeyStates& Keys() { return FrameContext::Current().keys; }
};

}  // namespace host
