/*
 * Carries a frame's input to the game by way of script events. Take moves pending pointer events
 * out of the engine's queue into pointers_ and notes the keys that went down; Play walks both
 * buffers, pointers before keys, building each event in the shared event_. Send passes it to the
 * observer, then to the player. Only Take empties the buffers, so each Play needs its own Take
 * before it, or old input would run again.
 */
#include "host/app/recorded_input.h"

namespace host {

RecordedInput::RecordedInput() {
    pointers_.reserve(64);
    keys_.reserve(static_cast<std::size_t>(Key::Count));
}

void RecordedInput::Take(Engine& engine, std::size_t from, bool keys) {
    PointerEvents& queue = engine.Context().pointers;
    const std::span<const PointerInput> pending = queue.Pending();
    pointers_.clear();
    // Copied before the drop below, since `pending` views the queue. With from = 2 and 5 pending,
    // the last 3 are taken.
    if (from < pending.size())
        pointers_.assign(pending.begin() + static_cast<std::ptrdiff_t>(from), pending.end());
    queue.DropPendingFrom(from);
    keys_.clear();
    if (!keys) return;
    KeyStates& states = engine.Context().keys;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        if (states.WentDown(static_cast<Key>(k))) keys_.push_back(static_cast<Key>(k));
    }
}

void RecordedInput::Send(Engine& engine, ScriptPlayer& player, FrameObserver& observer,
                         const ScriptEvent& event) {
    observer.Input(event);
    player.Play(engine, event);
}

void RecordedInput::Play(Engine& engine, ScriptPlayer& player, int frame, FrameObserver& observer) {
    event_.frame = frame;
    for (const PointerInput& input : pointers_) {
        const int id = input.pointerId;
        // A script can press pointers 0 to 15 only. Input from another is lost to the game too, as
        // Take has already removed it from the queue.
        if (id < 0 || id >= InputScript::MaxPointers) continue;
        event_.pointer = id;
        switch (input.kind) {
            case PointerInput::Kind::Down:
                event_.kind = ScriptEvent::Kind::Down;
                event_.value = input.position;
                Send(engine, player, observer, event_);
                break;
            case PointerInput::Kind::Move:
                if (!player.Pressed(id)) break;
                event_.kind = ScriptEvent::Kind::Drag;
                // With the game's pointer at (100, 200) and input at (110, 195), the drag is (10,
                // -5).
                event_.value = input.position - player.Pointer(id);  // measured from where the game has it
                if (event_.value != Vec2(0.0f)) Send(engine, player, observer, event_);
                break;
            case PointerInput::Kind::Up:
                if (!player.Pressed(id)) break;
                // A release away from the last move moved the pointer first: the script's lets go
                // where the pointer is.
                event_.kind = ScriptEvent::Kind::Drag;
                event_.value = input.position - player.Pointer(id);
                if (event_.value != Vec2(0.0f)) Send(engine, player, observer, event_);
                event_.kind = ScriptEvent::Kind::Up;
                Send(engine, player, observer, event_);
                break;
        }
    }
    // event_ is reused: without this, a key played after finger 3 would carry pointer 3.
    event_.pointer = 0;
    // The key went down this frame; the script's key is held no longer, and the game asks for no more.
    for (const Key key : keys_) {
        event_.kind = ScriptEvent::Kind::Key;
        event_.key = key;
        Send(engine, player, observer, event_);
    }
}

}  // namespace host
