// Where frames go: the GL backend draws them, the null backend keeps them for tests and headless runs.
#pragma once

#include "host/render/render_frame.h"

namespace host {

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual void Render(const RenderFrame& frame) = 0;
    virtual const RenderStats& LastFrame() const = 0;
    // Puts the last frame's picture into the window's framebuffer again, now: a frame whose picture did
    // not change leaves the window's buffer as it was, which after a present holds nothing to read.
    virtual void RefreshWindow() {}
};

}  // namespace host
