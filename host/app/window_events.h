// Turns SDL events into an engine's frame input and the application's state: the left mouse button and
// touch fingers become pointer events (in pixels of the 540×960 surface, y down, converted here and
// nowhere else; a pointer's motions between two frames are queued as one), keys go to the keyboard, and
// focus, minimise and background changes come back as an ordered list of focus / pause notifications.
#pragma once

#include <SDL2/SDL_events.h>

#include <array>
#include <vector>

#include "host/app/app_event.h"
#include "host/core/frame_context.h"
#include "host/core/math.h"

namespace host {

class WindowEventTranslator {
  public:
    static constexpr int MousePointer = 0;  // fingers are 1, 2, … by the slot they took
#ifdef __EMSCRIPTEN__
    // In the page one finger is the pointer: others are ignored while it is down, so that a second
    // thumb resting on a phone's screen takes nothing from the first.
    static constexpr int MaxFingers = 1;
#else
    static constexpr int MaxFingers = 10;
#endif

    // The window's size in screen coordinates (its drawable may have more pixels, on high-DPI).
    void SetSizes(int windowWidth, int windowHeight);

    // Pointer events and keys go to `frame`.
    void Handle(const SDL_Event& event, FrameContext& frame);

    // Focus and pause changes since the last Clear, oldest first; a repeated state is not reported twice.
    const std::vector<AppEvent>& AppEvents() const {
        return appEvents_;
    }
    void ClearAppEvents() {
        appEvents_.clear();
    }

    bool QuitRequested() const {
        return quit_;
    }
    bool Focused() const {
        return focused_;
    }
    bool Paused() const {
        return minimized_ || background_;
    }
    // Set when the window changed size; the owner re-reads the sizes and clears it.
    bool TakeResized();
    // Set when the window was shown or uncovered and its picture must be drawn again.
    bool TakeExposed();

  private:
    struct Finger {
        SDL_FingerID id = 0;
        bool down = false;
        Vec2 last{0.0f};
    };

    Vec2 FromWindow(float x, float y) const;
    static Vec2 FromNormalized(float x, float y);
    void SetFocus(bool focused, FrameContext& frame);
    void UpdatePause(bool wasPaused);
    void ReleaseHeldPointers(FrameContext& frame);
    int FingerSlot(SDL_FingerID id, bool claim);

    // Surface pixels per window coordinate.
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    bool quit_ = false;
    bool focused_ = true;
    bool minimized_ = false;
    bool background_ = false;
    bool resized_ = false;
    bool exposed_ = false;
    bool mouseDown_ = false;
    Vec2 mouseLast_{0.0f};
    std::array<Finger, MaxFingers> fingers_{};
    std::vector<AppEvent> appEvents_;
};

}  // namespace host
