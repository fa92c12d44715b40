// What one frame hands to a render backend: the camera, the light, the batches and their instances,
// an optional full-screen background and the screen-space overlay quads.
#pragma once

#include <cstdint>
#include <span>

#include "host/core/math.h"

namespace host {

class Mesh;
class Material;
class Texture;

// One instance of a batch: its model matrix and a tint multiplied into the material colour.
struct InstanceData {
    Mat4 model{1.0f};
    Color color{1.0f};
};

// Every instance of one (material, mesh, submesh), drawn with one instanced call.
struct DrawBatch {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    std::uint32_t firstInstance = 0;  // into RenderFrame::instances
    std::uint32_t instanceCount = 0;
};

struct LightSettings {
    Vec3 direction = glm::normalize(Vec3(0.35f, -1.0f, 0.45f));  // the way the light travels
    Color color{1.0f};
    Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
    // Distance haze: surfaces blend into fogColor from fogStart to fogEnd units from the camera (no
    // haze while fogEnd is not beyond fogStart).
    Color fogColor{1.0f};
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
};

// A textured, tinted quad in window pixels (origin top-left, y down), drawn after the scene in order.
// An axis-aligned rectangle of the overlay, in window pixels (y down).
struct ScreenQuad {
    Vec2 min{0.0f};                       // the top-left corner
    Vec2 max{0.0f};                       // the bottom-right corner
    Vec4 uvRect{0.0f, 1.0f, 1.0f, 0.0f};  // u, v at the top-left corner; u, v at the bottom-right
    Color color{1.0f};
    const Texture* texture = nullptr;  // null: plain colour
};

struct RenderFrame {
    int width = 1;  // viewport in pixels
    int height = 1;
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    LightSettings light;
    const Material* background = nullptr;  // a full-screen quad drawn behind everything
    std::span<const DrawBatch> batches;    // in drawing order
    std::span<const InstanceData> instances;
    std::span<const ScreenQuad> overlay;
};

struct RenderStats {
    int drawCalls = 0;  // every draw the backend issued, background and overlay included
    int batches = 0;    // scene batches
    int instances = 0;
    int triangles = 0;
    int overlayQuads = 0;
    // The scene was drawn for this frame; false when a kept picture of it stood in (the other counts
    // then describe the kept picture's draw).
    bool sceneDrawn = false;
    bool sceneRegionOnly = false;  // drawn, but only where instances moved
    bool overlayDrawn = false;     // false: the kept picture of the overlay over the scene stood in
    // The window's framebuffer got a new picture; false: it still holds the last frame's, unchanged,
    // and needs no present.
    bool windowDrawn = true;
};

}  // namespace host
