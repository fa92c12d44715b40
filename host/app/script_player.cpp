/*
 * Turns the script's events into pointer, key, focus, pause, clock and screen input for one frame.
 * Each pointer's place and press are kept between events, so a drag can be given as a step from
 * where the pointer last was. A click spans two frames: the press is pushed when its event plays
 * and the release when the next frame begins, so BeginFrame has to run before that frame's events.
 */
#include "host/app/script_player.h"

#include "host/core/log.h"
#include "host/platform/local_time.h"
#include "host/ui/ui_inspector.h"

namespace host {

void ScriptPlayer::Click(Engine& engine, const ScriptEvent& e) {
    const auto node = UiInspector::FindClickable(engine, e.target);
    // The target is looked up at the moment the click plays; when it is not found, the throw comes
    // before any press is pushed.
    if (!node)
        throw InputScriptError(script_.Where(
            e, "no active, hit-testable UI object \"" + e.target + "\" at frame " + std::to_string(e.frame)));
    const Vec2 at = node->rect.Center();
    engine.Context().pointers.Push({PointerInput::Kind::Down, at, ClickPointer});
    clickRelease_ = at;
}

void ScriptPlayer::BeginFrame(Engine& engine) {
    if (clickRelease_) {
        engine.Context().pointers.Push({PointerInput::Kind::Up, *clickRelease_, ClickPointer});
        clickRelease_.reset();
    }
}

void ScriptPlayer::Play(Engine& engine, const ScriptEvent& e) {
    PointerEvents& pointers = engine.Context().pointers;
    PointerState& p = pointers_[static_cast<std::size_t>(e.pointer)];
    switch (e.kind) {
        case ScriptEvent::Kind::Down:
            // A second press without a release first lifts the pointer at its old place, so that
            // presses and releases stay paired.
            if (p.pressed) pointers.Push({PointerInput::Kind::Up, p.at, e.pointer});
            p.at = e.value;
            p.pressed = true;
            pointers.Push({PointerInput::Kind::Down, p.at, e.pointer});
            break;
        case ScriptEvent::Kind::Drag:
            // A step, not a place: down at (100, 200), then a drag of (10, -5), puts the pointer
            // at (110, 195).
            p.at += e.value;
            pointers.PushMotion(e.pointer, p.at);
            break;
        case ScriptEvent::Kind::Up:
            p.pressed = false;
            pointers.Push({PointerInput::Kind::Up, p.at, e.pointer});
            break;
        case ScriptEvent::Kind::Key:
            engine.Context().keys.Press(e.key);
            engine.Context().keys.Release(e.key);  // went down this frame, no longer held
            break;
        case ScriptEvent::Kind::Focus:
            engine.NotifyFocus(e.flag);
            break;
        case ScriptEvent::Kind::Pause:
            engine.NotifyPause(e.flag);
            break;
        case ScriptEvent::Kind::Click:
            Click(engine, e);
            break;
        case ScriptEvent::Kind::Clock:
            if (clock_) clock_->SetNow(*ParseLocalDateTime(e.time));
            break;
        case ScriptEvent::Kind::Screen:
            if (screenLines_)
                engine.Context().screen.Set(static_cast<int>(e.value.x), static_cast<int>(e.value.y));
            break;
        case ScriptEvent::Kind::Dt:  // read by the frame loop
        case ScriptEvent::Kind::Check:
        case ScriptEvent::Kind::End:
            break;
    }
}

}  // namespace host
