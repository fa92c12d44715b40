/*
 * Plays one frame of a script into the same pointer queue, keyboard and engine calls that live
 * input would use. Apply first releases the previous click, then handles the frame's events in
 * file order. Down, drag and up share one position kept in surface pixels and converted to screen
 * pixels when queued, while a click keeps its release point apart from it.
 */
#include "host/app/script_player.h"

#include "host/core/log.h"
#include "host/input/keyboard.h"
#include "host/input/pointer.h"
#include "host/input/surface.h"
#include "host/platform/local_time.h"
#include "host/ui/ui_inspector.h"

namespace host {

void ScriptPlayer::Click(const Engine& engine, const ScriptEvent& e) {
    // The target is looked up when the click runs, not when the script is parsed, so it must be
    // active on this very frame.
    const auto node = UiInspector::FindClickable(engine, e.target);
    if (!node)
        throw InputScriptError(script_.Where(
            e, "no active, hit-testable UI object \"" + e.target + "\" at frame " + std::to_string(e.frame)));
    const Vec2 at = Surface::ToScreen(node->rect.Center());
    PointerQueue::Push({PointerInput::Kind::Down, at, ClickPointer});
    clickRelease_ = at;
}

void ScriptPlayer::Apply(Engine& engine, int frame) {
    // Releasing before the new events leaves the click pointer up when this frame presses it
    // again.
    if (clickRelease_) {
        PointerQueue::Push({PointerInput::Kind::Up, *clickRelease_, ClickPointer});
        clickRelease_.reset();
    }
    for (const ScriptEvent& e : script_.EventsAt(frame)) {
        switch (e.kind) {
            case ScriptEvent::Kind::Down:
                // A second down without an up first ends the old press where it last was.
                if (pressed_) PointerQueue::Push({PointerInput::Kind::Up, Surface::ToScreen(pointer_)});
                pointer_ = e.value;
                pressed_ = true;
                PointerQueue::Push({PointerInput::Kind::Down, Surface::ToScreen(pointer_)});
                break;
            case ScriptEvent::Kind::Drag:
                // Deltas accumulate: down at 100 200, then drag 10 -5, gives (110, 195).
                pointer_ += e.value;
                PointerQueue::PushMotion(0, Surface::ToScreen(pointer_));
                break;
            case ScriptEvent::Kind::Up:
                pressed_ = false;
                PointerQueue::Push({PointerInput::Kind::Up, Surface::ToScreen(pointer_)});
                break;
            case ScriptEvent::Kind::Key:
                Keyboard::Press(e.key);
                Keyboard::Release(e.key);  // went down this frame, no longer held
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
        }
    }
}

}  // namespace host
