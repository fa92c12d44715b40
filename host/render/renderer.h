// The render step of the frame: gathers every MeshRenderer in its engine's registry, groups them by
// (material, mesh, submesh) into instanced batches and hands the frame to a backend. Its buffers are
// kept from frame to frame, so a steady scene renders without heap allocation.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/frame_stage.h"
#include "host/core/handle.h"
#include "host/render/overlay.h"
#include "host/render/render_backend.h"

namespace host {

class Engine;
class Material;
class MeshRenderer;

class Renderer final : public FrameStage {
  public:
    // Adds itself to the engine's frame stages and removes itself when destroyed.
    Renderer(Engine& engine, RenderBackend& backend);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void OnRender() override { Render(); }
    // Draws one frame now.
    void Render();

    // A material drawn on a full-screen quad behind the scene (null: none).
    void SetBackground(Material* material);
    Material* Background() const;

    // Used when the scene has no running DirectionalLight.
    void SetDefaultLight(const LightSettings& light) { defaultLight_ = light; }

    void AddOverlay(OverlaySource& source);
    void RemoveOverlay(OverlaySource& source);

    const RenderStats& LastFrame() const { return backend_.LastFrame(); }
    RenderBackend& Backend() const { return backend_; }

  private:
    struct Item {
        int queue;
        std::uint32_t material;
        std::uint32_t mesh;
        int submesh;
        MeshRenderer* renderer;
        const Material* materialPtr;
    };

    void Gather();
    void BuildBatches();

    Engine& engine_;
    RenderBackend& backend_;
    Handle<Material> background_;
    LightSettings defaultLight_;
    std::vector<OverlaySource*> overlays_;
    ScreenQuadList overlayQuads_;
    std::vector<Item> items_;
    std::vector<DrawBatch> batches_;
    std::vector<InstanceData> instances_;
};

}  // namespace host
