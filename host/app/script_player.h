// Feeds an input script into an engine's frame: pointer events and keys to its frame context, focus and
// pause to the engine. Script coordinates are pixels of the 540×960 surface, as the pointer events are.
// A click presses with a pointer of its own, so it can play alongside a finger that steers.
#pragma once

#include <array>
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
    void Apply(Engine& engine, int frame) {
        BeginFrame(engine);
        for (const ScriptEvent& e : script_.EventsAt(frame)) Play(engine, e);
    }
    // Apply in parts, for input that joins the script's in a frame: the last frame's click lets go,
    // then each event in order.
    void BeginFrame(Engine& engine);
    void Play(Engine& engine, const ScriptEvent& event);
    // Screen lines set the surface's size; off where a window has a size of its own.
    void SetScreenLines(bool apply) { screenLines_ = apply; }

    // Where a pointer is (surface pixels) and whether it is pressed, as the script has moved it.
    Vec2 Pointer(int id = 0) const { return pointers_[static_cast<std::size_t>(id)].at; }
    bool Pressed(int id = 0) const { return pointers_[static_cast<std::size_t>(id)].pressed; }

  private:
    void Click(Engine& engine, const ScriptEvent& e);

    const InputScript& script_;
    ManualClock* clock_;
    struct PointerState {
        Vec2 at{0.0f};  // last position, surface pixels
        bool pressed = false;
    };
    std::array<PointerState, InputScript::MaxPointers> pointers_{};
    bool screenLines_ = true;
    std::optional<Vec2> clickRelease_;  // where the last frame's click lets go, surface pixels
};

}  // namespace host
