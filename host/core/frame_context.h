// What the host hands one engine for its frames: the frame's time, the surface's size, the pointer events
// and the keys. Each engine owns one, the frame loop fills it (the window or the headless driver, the input
// script), and the static faces (Time, Screen, PointerQueue, Keyboard) read the current engine's.
#pragma once

#include <cassert>
#include <cstdint>

#include "host/core/key_states.h"
#include "host/core/pointer_events.h"

namespace host {

// Advanced by Engine::Frame.
struct FrameTime {
    float delta = 0.0f;          // unscaled × time scale (the fixed step inside fixed steps)
    float unscaledDelta = 0.0f;  // clamped to Engine::MaxDeltaTime
    float timeScale = 1.0f;
    float fixedDelta = 0.02f;
    float elapsed = 0.0f;  // scaled seconds since the engine started
    float unscaledElapsed = 0.0f;
    std::uint64_t frame = 0;
    bool inFixedStep = false;
    int targetFrameRate = 60;
};

// The frame rate what moved during the frame asks for (see Motion); cleared as each frame begins.
struct FrameMotion {
    int framesPerSecond = 0;  // 0: nothing moves
};

// The drawable surface's size in pixels (the window's, or the headless default 540×960).
struct ScreenSize {
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    int width = DefaultWidth;
    int height = DefaultHeight;

    void Set(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
};

class FrameContext {
  public:
    FrameTime time;
    FrameMotion motion;
    ScreenSize screen;
    PointerEvents pointers;
    KeyStates keys;

    // The current engine's context (see Engine::Scope): one load, for the faces' hot paths.
    static FrameContext& Current() {
        assert(current_ &&
               "No host::Engine is current: construct one (in a test, as a member of the fixture)");
        return *current_;
    }

  private:
    friend class Engine;
    static inline FrameContext* current_ = nullptr;
};

}  // namespace host
