// Draws nothing: keeps a copy of the last frame and counts what a real backend would have drawn.
#pragma once

#include <vector>

#include "host/render/render_backend.h"

namespace host {

class NullRenderBackend final : public RenderBackend {
  public:
    void Render(const RenderFrame& frame) override;
    const RenderStats& LastFrame() const override { return stats_; }

    // The last frame, its spans pointing into this backend's own copies.
    const RenderFrame& Frame() const { return frame_; }
    const std::vector<DrawBatch>& Batches() const { return batches_; }
    const std::vector<InstanceData>& Instances() const { return instances_; }
    const std::vector<ScreenQuad>& Overlay() const { return overlay_; }
    int FramesRendered() const { return framesRendered_; }

  private:
    RenderFrame frame_;
    std::vector<DrawBatch> batches_;
    std::vector<InstanceData> instances_;
    std::vector<ScreenQuad> overlay_;
    RenderStats stats_;
    int framesRendered_ = 0;
};

}  // namespace host
