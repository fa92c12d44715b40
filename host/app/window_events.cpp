/*
 * Turns each SDL event into a change of the translator's state and, for input, pushes pointers and
 * keys into the caller's frame. Handle is the way in: it finds a finger's slot, converts positions
 * to surface pixels and keeps the last one of each held pointer, so that losing focus can release
 * the pointer where it was. Focus and pause changes join one ordered list, while quit, exposed and
 * resized are flags for the owner to poll. Mouse positions depend on the sizes last given to
 * SetSizes; finger positions do not.
 */
#include "host/app/window_events.h"

#include <SDL2/SDL_touch.h>

#include <optional>

#include "host/input/surface.h"

namespace host {
namespace {

// A key without an entry gives nullopt, and Handle then leaves the keyboard untouched.
std::optional<Key> ToKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_r:
            return Key::R;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // a phone's back button
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_F1:
            return Key::F1;
        default:
            return std::nullopt;
    }
}

}  // namespace

// A 270×480 window gives 2 surface pixels per window unit, so a click at (100, 50) lands at (200,
// 100). A side of zero or less falls back to a scale of 1 instead of dividing by zero.
void WindowEventTranslator::SetSizes(int windowWidth, int windowHeight) {
    // The drawable covers the whole window whatever its pixel density, so the surface stretches over
    // the window's coordinates as it does over the drawable's pixels.
    scaleX_ = windowWidth > 0 ? Surface::Width / static_cast<float>(windowWidth) : 1.0f;
    scaleY_ = windowHeight > 0 ? Surface::Height / static_cast<float>(windowHeight) : 1.0f;
}

Vec2 WindowEventTranslator::FromWindow(float x, float y) const {
    return Vec2(x * scaleX_, y * scaleY_);
}

// SDL gives finger positions as fractions of the window, so no window size is needed: (0.5, 0.25)
// becomes (270, 240).
Vec2 WindowEventTranslator::FromNormalized(float x, float y) {
    return Vec2(x * Surface::Width, y * Surface::Height);
}

// Reading clears the flag, so several exposures between two calls count as one.
bool WindowEventTranslator::TakeExposed() {
    const bool exposed = exposed_;
    exposed_ = false;
    return exposed;
}

bool WindowEventTranslator::TakeResized() {
    const bool resized = resized_;
    resized_ = false;
    return resized;
}

void WindowEventTranslator::SetFocus(bool focused, FrameContext& frame) {
    // Going to the background and a focus-lost event can both report the same loss; the second one
    // stops here.
    if (focused == focused_) return;
    focused_ = focused;
    appEvents_.push_back({AppEvent::Kind::Focus, focused});
    // A press held when focus goes would never see its release.
    if (!focused) ReleaseHeldPointers(frame);
}

// Minimised and background can overlap: with both set, clearing one leaves Paused() true and
// queues nothing until the other clears too. The caller must therefore read Paused() before it
// changes either flag.
void WindowEventTranslator::UpdatePause(bool wasPaused) {
    if (Paused() != wasPaused) appEvents_.push_back({AppEvent::Kind::Pause, Paused()});
}

// Each release goes out at the pointer's last known position. With the down flags cleared, a real
// release that arrives later is dropped by Handle instead of ending the same press twice.
void WindowEventTranslator::ReleaseHeldPointers(FrameContext& frame) {
    if (mouseDown_) {
        mouseDown_ = false;
        frame.pointers.Push({PointerInput::Kind::Up, mouseLast_, MousePointer});
    }
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingers_[i].down) continue;
        fingers_[i].down = false;
        frame.pointers.Push({PointerInput::Kind::Up, fingers_[i].last, static_cast<int>(i) + 1});
    }
}

// Held fingers are searched first, so an id keeps its slot, and with it its pointer number, for
// the whole touch. When claiming, an unknown id takes the lowest free slot, which counts as taken
// only once Handle sets its down flag.
int WindowEventTranslator::FingerSlot(SDL_FingerID id, bool claim) {
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i].down && fingers_[i].id == id) return static_cast<int>(i);
    }
    if (!claim) return -1;
    for (std::size_t i = 0; i < fingers_.size(); ++i) {
        if (!fingers_[i].down) {
            fingers_[i].id = id;
            return static_cast<int>(i);
        }
    }
    return -1;  // more fingers than slots: the extra ones are ignored
}

void WindowEventTranslator::Handle(const SDL_Event& e, FrameContext& frame) {
    const bool wasPaused = Paused();
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            // Focus goes before pause, so the list reads in that order. Returning to the
            // foreground does not give focus back; that waits for SDL's focus-gained event.
            SetFocus(false, frame);
            UpdatePause(wasPaused);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            UpdatePause(wasPaused);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetFocus(true, frame);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetFocus(false, frame);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimized_ = true;
                    UpdatePause(wasPaused);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized_ = false;
                    exposed_ = true;
                    UpdatePause(wasPaused);
                    break;
                // A window manager may show the window again before it reports the end of the
                // minimised state; the picture is wanted from the moment it is on screen.
                case SDL_WINDOWEVENT_EXPOSED:
                    exposed_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    resized_ = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's mouse copies of them are dropped here.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_)
                break;
            mouseDown_ = true;
            mouseLast_ = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            frame.pointers.Push({PointerInput::Kind::Down, mouseLast_, MousePointer});
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the button is held, so a hovering mouse produces no input.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mouseLast_ = FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            frame.pointers.PushMotion(MousePointer, mouseLast_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            mouseLast_ = FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            frame.pointers.Push({PointerInput::Kind::Up, mouseLast_, MousePointer});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger going down may claim a slot. Motion or release of an unknown finger,
            // such as one already released by a focus loss, gets -1 and is dropped.
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            Finger& f = fingers_[static_cast<std::size_t>(slot)];
            // A repeated down for a held finger finds that finger's own slot and must not start a
            // second press.
            if (e.type == SDL_FINGERDOWN && f.down) break;
            f.last = FromNormalized(e.tfinger.x, e.tfinger.y);
            const PointerInput::Kind kind = e.type == SDL_FINGERDOWN ? PointerInput::Kind::Down
                                            : e.type == SDL_FINGERUP ? PointerInput::Kind::Up
                                                                     : PointerInput::Kind::Move;
            // A release frees the slot for the next finger; the event below still carries this
            // one's number.
            f.down = e.type != SDL_FINGERUP;
            if (kind == PointerInput::Kind::Move)
                frame.pointers.PushMotion(slot + 1, f.last);
            else
                frame.pointers.Push({kind, f.last, slot + 1});
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat would otherwise press a held key again.
            if (e.key.repeat) break;
            if (auto key = ToKey(e.key.keysym.sym)) frame.keys.Press(*key);
            break;
        case SDL_KEYUP:
            if (auto key = ToKey(e.key.keysym.sym)) frame.keys.Release(*key);
            break;
        default:
            break;
    }
}

}  // namespace host
