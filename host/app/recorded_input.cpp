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
        switch (input.kind) {
            case PointerInput::Kind::Down:
                if (active_ && *active_ != input.pointerId && player.Pressed()) break;  // another finger
                active_ = input.pointerId;
                event_.kind = ScriptEvent::Kind::Down;
                event_.value = input.position;
                Send(engine, player, observer, event_);
                break;
            case PointerInput::Kind::Move:
                if (!active_ || *active_ != input.pointerId || !player.Pressed()) break;
                event_.kind = ScriptEvent::Kind::Drag;
                event_.value = input.position - player.Pointer();  // measured from where the game has it
                if (event_.value != Vec2(0.0f)) Send(engine, player, observer, event_);
                break;
            case PointerInput::Kind::Up:
                if (!active_ || *active_ != input.pointerId) break;
                active_.reset();
                if (!player.Pressed()) break;
                event_.kind = ScriptEvent::Kind::Up;
                Send(engine, player, observer, event_);
                break;
        }
    }
    // The key went down this frame; the script's key is held no longer, and the game asks for no more.
    for (const Key key : keys_) {
        event_.kind = ScriptEvent::Kind::Key;
        event_.key = key;
        Send(engine, player, observer, event_);
    }
}

}  // namespace host
