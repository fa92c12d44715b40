// Draws frames with OpenGL ES 3.0 (or desktop GL 3.3 core) through libepoxy. Needs the window's GL
// context to be current for its whole life. Meshes, textures and shader programs are uploaded on first
// use; each batch is one instanced draw fed from a shared per-frame instance buffer.
//
// The 3D pass is drawn into an offscreen picture that is kept from frame to frame: only what changed
// in the scene is drawn again (nothing, the rectangle where some instances moved, or all of it), and
// each frame is that picture copied to the window with the overlay over it. A still scene under a
// moving user interface costs a copy instead of a redraw.
#pragma once

#include "host/render/gl_api.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/core/handle.h"
#include "host/render/gl_scene_target.h"
#include "host/render/overlay_damage.h"
#include "host/render/render_backend.h"
#include "host/render/scene_damage.h"

namespace host {

class GlProgram;
class Material;
class Mesh;
class Texture;

class GlRenderBackend final : public RenderBackend {
  public:
    // Shaders come from `shaderDir` (default: the asset folder's shaders/). The scene is drawn with
    // `sceneSamples` samples (-1: as many as the window's framebuffer has).
    explicit GlRenderBackend(std::filesystem::path shaderDir = {}, int sceneSamples = -1);
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    void Render(const RenderFrame& frame) override;
    const RenderStats& LastFrame() const override { return stats_; }
    void RefreshWindow() override;

    bool Desktop() const { return desktop_; }
    // Off: every frame draws its scene straight into the window.
    void SetKeepScene(bool keep) {
        keepScene_ = keep;
        keptValid_ = false;
        windowCurrent_ = false;
        sceneDamage_.Forget();
        overlayDamage_.Forget();
    }

  private:
    struct GpuMesh {
        Handle<const Mesh> source;
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
    };
    struct GpuTexture {
        Handle<Texture> source;
        GLuint name = 0;
        std::uint64_t version = 0;
    };

    GlProgram* Program(const std::string& shader);
    GpuMesh& Upload(const Mesh& mesh);
    GLuint TextureName(const Texture& texture);
    void UploadInstances(const RenderFrame& frame);
    void PointInstances(std::uint32_t firstInstance);
    void SetBuiltIns(GlProgram& program, const RenderFrame& frame, const Mat4& viewProjection);
    void SetMaterial(GlProgram& program, const Material& material);
    void DrawBatch(const host::DrawBatch& batch, const RenderFrame& frame, const Mat4& viewProjection);
    void DrawBackground(const Material& material, const RenderFrame& frame);
    void DrawOverlay(const RenderFrame& frame);
    void DrawScene(const RenderFrame& frame);
    // Brings the kept scene picture and the kept composed picture (scene and overlay) up to date,
    // drawing only where they changed, then copies the composed one into `window`. False when there
    // are no offscreen pictures to be had.
    bool DrawKept(const RenderFrame& frame, GLuint window);
    // Limits drawing to a damaged region (no limit for a whole picture).
    void ScissorTo(const SceneDamage::Result& damage);
    // A kept picture into the bound framebuffer, pixel for pixel.
    void CopyPicture(GLuint texture);
    void SweepTextures();

    std::filesystem::path shaderDir_;
    bool desktop_ = false;
    RenderStats stats_;
    std::uint64_t frame_ = 0;
    GLuint currentProgram_ = 0;
    bool reportedGlError_ = false;

    GlSceneTarget sceneTarget_;
    GlSceneTarget composedTarget_;
    SceneDamage sceneDamage_;
    OverlayDamage overlayDamage_;
    int overlayDrawCalls_ = 0;  // of the kept composed picture
    GlProgram* copyProgram_ = nullptr;
    GLuint copyVao_ = 0;
    int sceneSamples_ = 0;
    bool keepScene_ = true;
    bool keptValid_ = false;
    // The window's framebuffer holds the kept composed picture as it stands (a frame that changes
    // nothing then leaves the window alone).
    bool windowCurrent_ = false;
    GLuint window_ = 0;  // the framebuffer the last frame was shown in
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    bool sceneAnimated_ = false;  // the last scene drawn reads the time
    RenderStats keptStats_;

    std::map<std::string, std::unique_ptr<GlProgram>, std::less<>> programs_;  // null: failed to build
    std::unordered_map<std::uint32_t, GpuMesh> meshes_;                        // by mesh serial
    std::unordered_map<std::uint64_t, GpuTexture> textures_;                   // by handle id

    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;  // in instances

    GlProgram* overlayProgram_ = nullptr;
    GLuint overlayVao_ = 0;
    GLuint overlayBuffer_ = 0;
    std::size_t overlayCapacity_ = 0;  // in vertices
    struct OverlayVertex {
        Vec2 position;
        Vec2 uv;
        Color color;
    };
    std::vector<OverlayVertex> overlayVertices_;
};

}  // namespace host
