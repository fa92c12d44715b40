// Where frames go: the GL backend draws them, the null backend keeps them for tests and headless runs.
#pragma once

#include "host/render/render_frame.h"

namespace host {

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual void Render(const RenderFrame& frame) = 0;
    virtual const RenderStats& LastFrame() const = 0;
};

}  // namespace host
