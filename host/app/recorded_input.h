// Turns a frame's input from the window or the bot into script events, for a recorded run. The game
// then gets that input as the script player makes it from those events, so a replay of the lines gives
// the game the same input to the last bit. Each pointer keeps its number (the mouse and the bot 0, the
// fingers theirs). Moves of a pointer that is not pressed are left out: they steer nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "host/app/frame_observer.h"
#include "host/app/script_player.h"
#include "host/core/engine.h"

namespace host {

class RecordedInput {
  public:
    RecordedInput();

    // Takes the pointer events queued from the `from`-th on out of the engine's queue, and, with
    // `keys`, the keys that went down.
    void Take(Engine& engine, std::size_t from, bool keys);
    // Plays what was taken through `player` as the events of `frame`, each told to `observer` first.
    void Play(Engine& engine, ScriptPlayer& player, int frame, FrameObserver& observer);

  private:
    void Send(Engine& engine, ScriptPlayer& player, FrameObserver& observer, const ScriptEvent& event);

    std::vector<PointerInput> pointers_;
    std::vector<Key> keys_;
    ScriptEvent event_;  // reused, so that a frame's events allocate nothing
};

}  // namespace host
