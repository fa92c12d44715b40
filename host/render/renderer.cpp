/*
 * Builds a RenderFrame from the engine's current state and passes it to the backend. Render picks
 * the light and camera, Gather lists and sorts the drawable submeshes, BuildBatches folds that
 * list into instanced draws, and the overlay sources add their quads last. The frame only holds
 * spans into the renderer's own vectors, so these must stay untouched until the backend returns.
 */
#include "host/render/renderer.h"

#include <algorithm>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/motion.h"
#include "host/core/screen.h"
#include "host/render/camera.h"
#include "host/render/directional_light.h"
#include "host/render/material.h"
#include "host/render/mesh_renderer.h"

namespace host {

// The engine must outlive the renderer, since the destructor calls back into it.
Renderer::Renderer(Engine& engine, RenderBackend& backend) : engine_(engine), backend_(backend) {
    engine_.AddStage(*this);
}

Renderer::~Renderer() {
    engine_.RemoveStage(*this);
}

void Renderer::SetBackground(Material* material) {
    background_ = material;
}

Material* Renderer::Background() const {
    return background_.Get();
}

// Sources are not owned, so each must be removed before it is destroyed. Adding one twice has no
// effect, and quads are collected in the order of adding.
void Renderer::AddOverlay(OverlaySource& source) {
    if (std::find(overlays_.begin(), overlays_.end(), &source) == overlays_.end())
        overlays_.push_back(&source);
}

void Renderer::RemoveOverlay(OverlaySource& source) {
    std::erase(overlays_, &source);
}

void Renderer::Gather() {
    items_.clear();
    for (MeshRenderer* r : engine_.Registry<MeshRenderer>().Items()) {
        const Mesh* mesh = r->GetMesh();
        if (!mesh) continue;
        // A submesh needs a material slot: with 3 submeshes and 2 materials, only submeshes 0 and
        // 1 are listed.
        const int submeshes = std::min(mesh->SubmeshCount(), r->MaterialCount());
        for (int s = 0; s < submeshes; ++s) {
            const Material* material = r->GetSharedMaterial(s);
            if (!material) continue;
            items_.push_back({material->RenderQueue(), material->Serial(), mesh->Serial(), s, r, material});
        }
    }
    // The render queue decides first; the other keys bring equal (material, mesh, submesh) items
    // side by side, which BuildBatches relies on.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.submesh < b.submesh;
    });
}

void Renderer::BuildBatches() {
    batches_.clear();
    instances_.clear();
    for (const Item& item : items_) {
        const Mesh* mesh = item.renderer->GetMesh();
        // Only the last batch is checked, so unsorted items would split into more batches. Sorted
        // items A, A, B give A with first instance 0 and count 2, then B with first instance 2 and
        // count 1.
        if (batches_.empty() || batches_.back().material != item.materialPtr ||
            batches_.back().mesh != mesh || batches_.back().submesh != item.submesh) {
            batches_.push_back(
                {mesh, item.submesh, item.materialPtr, static_cast<std::uint32_t>(instances_.size()), 0});
        }
        instances_.push_back({item.renderer->GetTransform().LocalToWorld(), item.renderer->GetColor()});
        ++batches_.back().instanceCount;
    }
}

void Renderer::Render() {
    RenderFrame frame;
    frame.width = Screen::Width();
    frame.height = Screen::Height();
    frame.background = background_.Get();
    const DirectionalLight* light = DirectionalLight::Main(engine_);
    frame.light = light ? light->Settings() : defaultLight_;

    const Camera* camera = Camera::Main(engine_);
    if (camera) {
        frame.clearColor = camera->ClearColor();
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix();
        frame.cameraPosition = camera->GetTransform().Position();
        Gather();
        BuildBatches();
    } else {
        // Without a camera the scene is empty, but the background and overlay are still handed
        // over. Clearing keeps the last frame's batches from being drawn again.
        items_.clear();
        batches_.clear();
        instances_.clear();
    }
    // The spans are taken only now because filling the vectors may move their storage.
    frame.batches = batches_;
    frame.instances = instances_;

    overlayQuads_.Clear();
    // A source must not add or remove overlays from CollectQuads, as this loop is walking the
    // list.
    for (OverlaySource* source : overlays_) {
        Guarded("render", [&] { source->CollectQuads(overlayQuads_); });
    }
    frame.overlay = overlayQuads_.Quads();
    backend_.Render(frame);
    // The world moved (the kept picture of it had to be drawn again): it will go on moving for a while.
    if (backend_.LastFrame().sceneDrawn) Motion::Request();
}

}  // namespace host
