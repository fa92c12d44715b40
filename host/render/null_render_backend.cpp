#include "host/render/null_render_backend.h"

#include "host/render/mesh.h"

namespace host {

void NullRenderBackend::Render(const RenderFrame& frame) {
    stats_ = {};
    // Nothing is kept from frame to frame: each one counts as drawn whole.
    stats_.sceneDrawn = true;
    stats_.overlayDrawn = true;
    if (frame.background) ++stats_.drawCalls;
    for (const DrawBatch& b : frame.batches) {
        ++stats_.drawCalls;
        ++stats_.batches;
        stats_.instances += static_cast<int>(b.instanceCount);
        const auto sub = b.mesh->Submeshes()[static_cast<std::size_t>(b.submesh)];
        stats_.triangles += static_cast<int>(sub.indexCount / 3 * b.instanceCount);
    }
    // Overlay quads go out in runs that share a texture, one draw each.
    stats_.overlayQuads = static_cast<int>(frame.overlay.size());
    for (std::size_t i = 0; i < frame.overlay.size(); ++i) {
        if (i == 0 || frame.overlay[i].texture != frame.overlay[i - 1].texture) ++stats_.drawCalls;
    }
    if (keep_ == Keep::LastFrame) KeepCopy(frame);
    ++framesRendered_;
}

void NullRenderBackend::KeepCopy(const RenderFrame& frame) {
    batches_.assign(frame.batches.begin(), frame.batches.end());
    instances_.assign(frame.instances.begin(), frame.instances.end());
    overlay_.assign(frame.overlay.begin(), frame.overlay.end());
    frame_ = frame;
    frame_.batches = batches_;
    frame_.instances = instances_;
    frame_.overlay = overlay_;
}

}  // namespace host
