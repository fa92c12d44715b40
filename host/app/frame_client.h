// What the frame loop drives: the game behind an engine.
#pragma once

#include "host/core/engine.h"
#include "host/platform/manual_clock.h"

namespace host {

class FrameClient {
  public:
    virtual ~FrameClient() = default;
    virtual Engine& FrameEngine() = 0;
    // The clock an input script's clock lines set; null when the run keeps the system's.
    virtual ManualClock* FrameClock() { return nullptr; }
    // Asked before each frame: true ends the run.
    virtual bool Finished() const { return false; }
    // After the frame's scripted input, before the frame.
    virtual void BeforeFrame() {}
    virtual void Frame(float delta) = 0;
    // The last frame's picture drawn again, the game not advanced.
    virtual void Redraw() = 0;
    // Whether the last frame drew a new picture into the window; false: the window still shows it as
    // it is, and the frame is not presented.
    virtual bool PictureChanged() const { return true; }
    // The window went away (minimised) and no frame runs until it is back: what works in the background
    // for the frames (the save file's writer) may stop looking for work until then.
    virtual void Rest(bool /*resting*/) {}
};

}  // namespace host
