// Feeds an input script into the frame loop: pointer events to the pointer queue, keys to the
// keyboard, focus and pause to the engine. Script coordinates are pixels of the 540×960 surface.
#pragma once

#include "host/app/input_script.h"
#include "host/core/engine.h"

namespace host {

class ScriptPlayer {
  public:
    explicit ScriptPlayer(const InputScript& script) : script_(script) {}

    // Applies the events of `frame` (counted from 0); call before Engine::Frame.
    void Apply(Engine& engine, int frame);

  private:
    Vec2 ToScreen(Vec2 surface) const;

    const InputScript& script_;
    Vec2 pointer_{0.0f};  // last pointer position, surface pixels
    bool pressed_ = false;
};

}  // namespace host
