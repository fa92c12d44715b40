// Draws nothing: counts what a real backend would have drawn and, when asked to, keeps a copy of the
// last frame for inspection.
#pragma once

#include <vector>

#include "host/render/render_backend.h"

namespace host {

class NullRenderBackend final : public RenderBackend {
  public:
    enum class Keep { Counts, LastFrame };

    // A headless game keeps counts only: copying every frame's lists would cost as much as making them.
    explicit NullRenderBackend(Keep keep = Keep::Counts) : keep_(keep) {}

    void Render(const RenderFrame& frame) override;
    const RenderStats& LastFrame() const override { return stats_; }

    // With Keep::LastFrame, the last frame, its spans pointing into this backend's own copies; otherwise
    // empty.
    const RenderFrame& Frame() const { return frame_; }
    const std::vector<DrawBatch>& Batches() const { return batches_; }
    const std::vector<InstanceData>& Instances() const { return instances_; }
    const std::vector<ScreenQuad>& Overlay() const { return overlay_; }
    int FramesRendered() const { return framesRendered_; }

  private:
    void KeepCopy(const RenderFrame& frame);

    Keep keep_;
    RenderFrame frame_;
    std::vector<DrawBatch> batches_;
    std::vector<InstanceData> instances_;
    std::vector<ScreenQuad> overlay_;
    RenderStats stats_;
    int framesRendered_ = 0;
};

}  // namespace host
