// Feeds an input script into an engine's frame: pointer events and keys to its frame context, focus and
// pause to the engine. Script coordinates are pixels of the 540×960 surface, as the pointer events are.
// A click presses with a pointer of its own, so it can play alongside a finger that steers.
#pragma once

#include <optional>

#include "host/app/input_script.h"
#include "host/core/engine.h"
#include "host/platform/manual_clock.h"

namespace host {

class ScriptPlayer {
  public:
    // `clock` is the one the clock lines set; without one they are ignored.
    explicit ScriptPlayer(const InputScript& script, ManualClock* clock = nullptr)
        : script_(script), clock_(clock) {}

    static constexpr int ClickPointer = 1;

    // Applies the events of `frame` (counted from 0); call before Engine::Frame. Throws
    // InputScriptError naming the line when a click finds no such UI object.
    void Apply(Engine& engine, int frame);

  private:
    void Click(Engine& engine, const ScriptEvent& e);

    const InputScript& script_;
    ManualClock* clock_;
    Vec2 pointer_{0.0f};  // last pointer position, surface pixels
    bool pressed_ = false;
    std::optional<Vec2> clickRelease_;  // where the last frame's click lets go, surface pixels
};

}  // namespace host
