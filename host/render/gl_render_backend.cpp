/*
 * Turns a RenderFrame into OpenGL calls, repainting as little as the damage trackers allow. Render
 * tries DrawKept, which refreshes the offscreen scene, composes the overlay over it and copies the
 * result to the framebuffer the caller had bound; if that returns false, scene and overlay are
 * drawn straight into that framebuffer. DrawScene uploads the instances first, because the
 * background and the batches read them from one shared buffer. Programs, meshes and textures are
 * looked up in caches that fill on first use. GL state carries over between the passes, so each
 * sets the state it relies on, and currentProgram_ must follow glUseProgram.
 */
#include "host/render/gl_render_backend.h"

#include <algorithm>
#include <cstddef>

#include "host/core/log.h"
#include "host/core/resources.h"
#include "host/core/time.h"
#include "host/render/gl_backend.h"
#include "host/render/gl_program.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/meshes.h"
#include "host/render/texture.h"

namespace host {
namespace {

// A mat4 attribute takes four consecutive locations, one per column, so the colour comes next at
// 8. Locations 0 to 3 belong to the per-vertex data set up in Upload.
constexpr GLuint kInstanceModel = 4;  // attribute locations 4 to 7
constexpr GLuint kInstanceColor = 8;
constexpr std::uint64_t kSweepInterval = 600;  // frames between releases of GPU copies of dead objects

// Packs both halves of the handle id into one key: index 3 with generation 2 gives
// 0x0000000300000002. A slot used again under another generation therefore gets its own entry
// instead of the old object's texture.
std::uint64_t TextureKey(HandleTable::Id id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

// While a buffer is bound, GL reads the pointer argument of attribute and index calls as a byte
// offset into that buffer, hence the cast.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

GlRenderBackend::GlRenderBackend(std::filesystem::path shaderDir, int sceneSamples)
    : shaderDir_(shaderDir.empty() ? Resources::Root() / "shaders" : std::move(shaderDir)),
      desktop_(GlIsDesktop()) {
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayBuffer_);
    // The VAO records the attribute layout together with the buffer bound at each pointer call, so
    // DrawOverlay only has to bind the VAO. Refilling the buffer later keeps its name, and these
    // pointers stay valid.
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          Offset(offsetof(OverlayVertex, position)));
    // Locations match those of meshes: 0 position, 2 uv, 3 colour. Location 1, the normal, stays
    // disabled because overlay vertices have none.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          Offset(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          Offset(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);
    // Has no attributes at all. Core profile GL refuses to draw without a bound VAO, even when the
    // draw reads no vertex data.
    glGenVertexArrays(1, &copyVao_);
    // Within what renderbuffers allow; by default as the window's framebuffer multisamples.
    GLint samples = sceneSamples, maxSamples = 0;
    // Reads the framebuffer bound at this moment, so the window's must be bound during
    // construction when the count is left at -1. A request for 16 samples where the limit is 8
    // ends up as 8.
    if (samples < 0) glGetIntegerv(GL_SAMPLES, &samples);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    sceneSamples_ = std::min(samples, maxSamples);
}

GlRenderBackend::~GlRenderBackend() {
    for (auto& [serial, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.name);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &overlayBuffer_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteVertexArrays(1, &copyVao_);
}

// Returns null for a shader that cannot be built. The pointer stays valid as long as the backend,
// since entries are not removed from programs_.
GlProgram* GlRenderBackend::Program(const std::string& shader) {
    if (auto it = programs_.find(shader); it != programs_.end()) return it->second.get();
    std::string error;
    auto program = GlProgram::Load(shaderDir_, shader, desktop_, error);
    if (!program)
        Log::Error("render", "shader \"" + shader + "\" unusable, its batches are skipped: " + error);
    GlProgram* raw = program.get();
    // A failed load is stored as null too, so the error is logged once and the files are not read
    // and compiled again for every batch.
    programs_.emplace(shader, std::move(program));
    return raw;
}

// Uploads a mesh once per serial; later calls return the stored entry without looking at the mesh
// data. The reference survives further insertions into the map, but not a sweep that erases the
// entry, which is why sweeping happens before any drawing.
GlRenderBackend::GpuMesh& GlRenderBackend::Upload(const Mesh& mesh) {
    if (auto it = meshes_.find(mesh.Serial()); it != meshes_.end()) return it->second;
    GpuMesh m;
    m.source = &mesh;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size_bytes()),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
    // The index buffer binding is part of the VAO's state, so this has to happen while m.vao is
    // bound; draws then find the indices through the VAO alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size_bytes()),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    // Only enabling and the divisor are fixed here. A divisor of 1 advances the attribute once per
    // instance instead of once per vertex. The pointers depend on the batch and are set by
    // PointInstances before each draw.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(kInstanceModel + i);
        glVertexAttribDivisor(kInstanceModel + i, 1);
    }
    glEnableVertexAttribArray(kInstanceColor);
    glVertexAttribDivisor(kInstanceColor, 1);
    return meshes_.emplace(mesh.Serial(), m).first->second;
}

// Returns the GL name, uploading first if the texture's version differs from the one last sent. An
// upload binds the texture to whichever unit is active, so callers select their unit beforehand.
GLuint GlRenderBackend::TextureName(const Texture& texture) {
    auto it = textures_.find(TextureKey(texture.HandleId()));
    if (it == textures_.end()) {
        GpuTexture t;
        t.source = const_cast<Texture*>(&texture);
        glGenTextures(1, &t.name);
        it = textures_.emplace(TextureKey(texture.HandleId()), t).first;
    }
    GpuTexture& t = it->second;
    if (t.version == texture.Version()) return t.name;
    const bool mipmapped = texture.Filter() == TextureFilter::Mipmapped;
    // Rows are kept top first; GL wants the bottom row first so that v = 0 is the image's bottom.
    const auto pixels = texture.Pixels();
    auto uploadRows = [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            // In an image 4 rows high, row 0 goes to GL row 3 and row 3 to GL row 0. Sending one
            // row per call does the flip without a second copy of the image. Each texel takes 4
            // bytes, so row 2 of a 100 wide image starts at 800.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.Height() - 1 - y, texture.Width(), 1, GL_RGBA,
                            GL_UNSIGNED_BYTE,
                            pixels.data() + static_cast<std::size_t>(y) * texture.Width() * 4);
        }
    };
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Version 0 means nothing has been sent yet, so there is no storage to patch and the full path
    // must run. The old version has to be read here, before the next line overwrites it.
    const auto rows = t.version ? texture.ChangedRowsSince(t.version) : std::nullopt;
    t.version = texture.Version();
    if (rows) {
        // Only some rows changed (a glyph added to an atlas): send those alone.
        uploadRows(rows->first, rows->end);
        // Row updates touch level 0 only; without this the smaller levels would keep showing the
        // old image. Size, wrap and filters are left as the last full upload set them.
        if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
        return t.name;
    }
    // Allocates storage without data; uploadRows then fills it through the same flipping code as a
    // partial update.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    uploadRows(0, texture.Height());
    if (mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    const GLint wrap = texture.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return t.name;
}

// Frees GPU copies whose source handle no longer resolves. The GL names are deleted before the
// erase because they are stored in the entry, and erase returns the next valid iterator.
void GlRenderBackend::SweepTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.source) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.source) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertices);
            glDeleteBuffers(1, &it->second.indices);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderBackend::UploadInstances(const RenderFrame& frame) {
    // Slot 0 holds the background's full-screen instance; the frame's instances follow.
    const std::size_t needed = frame.instances.size() + 1;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (needed > instanceCapacity_) {
        // Growing to twice the need avoids resizing for each added object: 300 instances need 301
        // slots and get 602, while 10 instances get the minimum of 256.
        instanceCapacity_ = std::max<std::size_t>(needed * 2, 256);
    }
    // Orphaning the old storage lets the driver keep drawing from it while we fill the new one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr,
                 GL_STREAM_DRAW);
    // Drawn with an identity view-projection, a scale of 2 takes a quad corner at 0.5 to 1, the
    // edge of clip space.
    const InstanceData fullScreen{glm::scale(Mat4(1.0f), Vec3(2.0f, 2.0f, 1.0f)), Color(1.0f)};
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(InstanceData), &fullScreen);
    if (!frame.instances.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, sizeof(InstanceData),
                        static_cast<GLsizeiptr>(frame.instances.size_bytes()), frame.instances.data());
    }
}

// Moves the instance attributes of the bound VAO to start at `slot`, so the mesh's VAO must be
// bound first. OpenGL ES 3.0 has no draw call with a base instance, so the offset goes into the
// pointers instead.
void GlRenderBackend::PointInstances(std::uint32_t slot) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t base = static_cast<std::size_t>(slot) * sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i) {
        // The pointer call captures the bound array buffer. For slot 3 and column 2 the offset is
        // three whole instances, plus the start of the matrix, plus two Vec4 columns.
        glVertexAttribPointer(kInstanceModel + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              Offset(base + offsetof(InstanceData, model) + i * sizeof(Vec4)));
    }
    glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          Offset(base + offsetof(InstanceData, color)));
}

// Writes to the program currently in use, so `p` must be that program. The values stay with the
// program object, which lets DrawBatch call this once per program and frame.
void GlRenderBackend::SetBuiltIns(GlProgram& p, const RenderFrame& frame, const Mat4& viewProjection) {
    if (p.viewProjection >= 0) glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    if (p.lightDirection >= 0) glUniform3fv(p.lightDirection, 1, &frame.light.direction[0]);
    if (p.lightColor >= 0) glUniform3fv(p.lightColor, 1, &frame.light.color[0]);
    if (p.ambientColor >= 0) glUniform3fv(p.ambientColor, 1, &frame.light.ambient[0]);
    if (p.cameraPosition >= 0) glUniform3fv(p.cameraPosition, 1, &frame.cameraPosition[0]);
    if (p.time >= 0) {
        glUniform1f(p.time, Time::Elapsed());
        sceneAnimated_ = true;  // a picture that moves with time cannot be kept
    }
    if (p.fogColor >= 0)
        glUniform3f(p.fogColor, frame.light.fogColor.r, frame.light.fogColor.g, frame.light.fogColor.b);
    if (p.fogRange >= 0) glUniform2f(p.fogRange, frame.light.fogStart, frame.light.fogEnd);
}

// Sets the material's values again for each draw, since batches with the same program may use
// different materials. Uniform types not listed are skipped.
void GlRenderBackend::SetMaterial(GlProgram& p, const Material& material) {
    for (const GlProgram::MaterialUniform& u : p.MaterialUniforms()) {
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, material.GetFloat(u.property));
                break;
            case GL_FLOAT_VEC3: {
                const Vec4 v = material.GetVector(u.property);
                glUniform3f(u.location, v.x, v.y, v.z);
                break;
            }
            case GL_FLOAT_VEC4: {
                const Vec4 v = material.GetVector(u.property);
                glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            }
            case GL_SAMPLER_2D: {
                const Texture* texture = material.GetTexture(u.property);
                // Selecting the unit comes before TextureName, whose upload may bind a texture:
                // this way it disturbs only the unit that is about to be bound anyway. A material
                // without this texture samples the white one.
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
                glBindTexture(GL_TEXTURE_2D, TextureName(texture ? *texture : Textures::White()));
                break;
            }
            default:
                break;
        }
    }
}

void GlRenderBackend::DrawBatch(const host::DrawBatch& batch, const RenderFrame& frame,
                                const Mat4& viewProjection) {
    GlProgram* program = Program(batch.material->Shader());
    if (!program) return;
    if (currentProgram_ != program->Id()) {
        glUseProgram(program->Id());
        currentProgram_ = program->Id();
    }
    // Programs start at 0 and frame_ is at least 1 while rendering, so a program's first batch in
    // a frame always sets them.
    if (program->builtInsFrame != frame_) {
        SetBuiltIns(*program, frame, viewProjection);
        program->builtInsFrame = frame_;
    }
    SetMaterial(*program, *batch.material);
    if (batch.material->Transparent()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against depth but do not write it, so they cannot
        // hide what is drawn after them.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    const GpuMesh& mesh = Upload(*batch.mesh);
    glBindVertexArray(mesh.vao);
    // Skips the background's slot: a batch whose firstInstance is 0 starts at slot 1.
    PointInstances(batch.firstInstance + 1);
    const Submesh sub = batch.mesh->Submeshes()[static_cast<std::size_t>(batch.submesh)];
    // The index offset is in bytes: firstIndex 36 gives 144. With 36 indices and 10 instances, the
    // triangle count below grows by 36 / 3 * 10 = 120.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            Offset(sub.firstIndex * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(batch.instanceCount));
    ++stats_.drawCalls;
    ++stats_.batches;
    stats_.instances += static_cast<int>(batch.instanceCount);
    stats_.triangles += static_cast<int>(sub.indexCount / 3 * batch.instanceCount);
}

void GlRenderBackend::DrawBackground(const Material& material, const RenderFrame& frame) {
    GlProgram* program = Program(material.Shader());
    if (!program) return;
    glUseProgram(program->Id());
    currentProgram_ = program->Id();
    const Mat4 identity(1.0f);
    SetBuiltIns(*program, frame, identity);
    // 0 matches no rendered frame. If a batch shares the background's shader, it therefore
    // replaces the identity matrix set here with the real camera.
    program->builtInsFrame = 0;  // the scene pass sets its own camera
    SetMaterial(*program, material);
    // With depth neither tested nor written, the background fills the picture and everything drawn
    // later lands in front of it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    const Mesh& quad = Meshes::Quad();
    const GpuMesh& mesh = Upload(quad);
    glBindVertexArray(mesh.vao);
    PointInstances(0);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(quad.Indices().size()), GL_UNSIGNED_INT,
                            nullptr, 1);
    ++stats_.drawCalls;
}

void GlRenderBackend::DrawOverlay(const RenderFrame& frame) {
    if (frame.overlay.empty()) return;
    if (!overlayProgram_) overlayProgram_ = Program("overlay");
    if (!overlayProgram_) return;
    const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
    // Maps pixels with y down from the top left to clip space with y up. In an 800 by 600 frame,
    // pixel (200, 150) becomes (-0.5, 0.5).
    auto clip = [&](Vec2 p) { return Vec2(p.x / w * 2.0f - 1.0f, 1.0f - p.y / h * 2.0f); };
    overlayVertices_.clear();
    for (const ScreenQuad& q : frame.overlay) {
        // Top-left, top-right, bottom-right, bottom-left.
        const Vec2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
        const Vec2 uvs[4] = {{q.uvRect.x, q.uvRect.y},
                             {q.uvRect.z, q.uvRect.y},
                             {q.uvRect.z, q.uvRect.w},
                             {q.uvRect.x, q.uvRect.w}};
        // Two triangles sharing the diagonal from top left to bottom right, so quad n owns
        // vertices 6n to 6n + 5. The draws below rely on that.
        for (int corner : {0, 1, 2, 0, 2, 3})
            overlayVertices_.push_back({clip(corners[corner]), uvs[corner], q.color});
    }
    glUseProgram(overlayProgram_->Id());
    currentProgram_ = overlayProgram_->Id();
    glUniform1i(overlayProgram_->Location("u_texture"), 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
    if (overlayVertices_.size() > overlayCapacity_) overlayCapacity_ = overlayVertices_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlayCapacity_ * sizeof(OverlayVertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(overlayVertices_.size() * sizeof(OverlayVertex)),
                    overlayVertices_.data());
    glActiveTexture(GL_TEXTURE0);
    // One draw per run of quads sharing a texture.
    std::size_t start = 0;
    // Runs one step past the end so that the last run is drawn too; the size check comes first and
    // prevents reading there. Textures A, A, B, A give three draws of 12, 6 and 6 vertices. Equal
    // textures further apart are not merged, because blending depends on the order.
    for (std::size_t i = 1; i <= frame.overlay.size(); ++i) {
        if (i < frame.overlay.size() && frame.overlay[i].texture == frame.overlay[start].texture) continue;
        const Texture* texture = frame.overlay[start].texture;
        glBindTexture(GL_TEXTURE_2D, TextureName(texture ? *texture : Textures::White()));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((i - start) * 6));
        ++stats_.drawCalls;
        start = i;
    }
    stats_.overlayQuads = static_cast<int>(frame.overlay.size());
}

void GlRenderBackend::DrawScene(const RenderFrame& frame) {
    sceneAnimated_ = false;
    // glClear obeys the depth mask, and CopyPicture and the background leave it off; without this
    // line the old depth values would survive the clear.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, frame.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind their front faces counter-clockwise about the outward normal; the left-handed
    // world keeps its handedness on screen, so those faces arrive clockwise in window space.
    glFrontFace(GL_CW);

    UploadInstances(frame);
    if (frame.background) DrawBackground(*frame.background, frame);

    // The background switched the test off. With LEQUAL, a surface at exactly the depth already
    // stored still draws over the earlier one.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Applied to column vectors, the right-hand matrix acts first: world to view, then view to
    // clip space.
    const Mat4 viewProjection = frame.projection * frame.view;
    for (const host::DrawBatch& batch : frame.batches) DrawBatch(batch, frame, viewProjection);
}

// Overwrites the target, as blending is off, within any scissor that is set. copyProgram_ must be
// loaded, which both callers check. Depth testing, culling and depth writes are left off for
// whatever follows.
void GlRenderBackend::CopyPicture(GLuint texture) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(copyProgram_->Id());
    currentProgram_ = copyProgram_->Id();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(copyProgram_->Location("u_scene"), 0);
    glBindVertexArray(copyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void GlRenderBackend::ScissorTo(const SceneDamage::Result& damage) {
    if (damage.kind != SceneDamage::Kind::Region) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(damage.rect.x, damage.rect.y, damage.rect.width, damage.rect.height);
}

bool GlRenderBackend::DrawKept(const RenderFrame& frame, GLuint window) {
    if (!keepScene_ || !sceneTarget_.Fit(frame.width, frame.height, sceneSamples_) ||
        !composedTarget_.Fit(frame.width, frame.height, 0))
        return false;
    if (!copyProgram_) copyProgram_ = Program("scene_copy");
    if (!copyProgram_) return false;
    // Both trackers compare every frame that gets this far, even when a full redraw is forced
    // below, so neither misses a frame.
    SceneDamage::Result scene = sceneDamage_.Compare(frame);
    SceneDamage::Result overlay = overlayDamage_.Compare(frame);
    // A scene that reads the time looks different even when its frame data is equal, so comparing
    // cannot be trusted to find the change. The flag comes from the last time the scene was drawn.
    if (!keptValid_ || sceneAnimated_) scene.kind = SceneDamage::Kind::Whole;
    if (!keptValid_) overlay.kind = SceneDamage::Kind::Whole;
    // Inside a scissor the clear and every draw touch only the damaged pixels, which come out as a
    // whole redraw would make them; the rest of each kept picture stays.
    if (scene.kind == SceneDamage::Kind::None) {
        stats_ = keptStats_;
    } else {
        const PixelRect rect =
            scene.kind == SceneDamage::Kind::Region ? scene.rect : PixelRect{0, 0, frame.width, frame.height};
        sceneTarget_.BindForDrawing();
        ScissorTo(scene);
        DrawScene(frame);
        glDisable(GL_SCISSOR_TEST);
        sceneTarget_.Finish(rect.x, rect.y, rect.width, rect.height);
        // Saved before the two flags below are set and before the overlay adds its calls, so a
        // later frame that reuses the picture reports the scene's counts without claiming to have
        // drawn it.
        keptStats_ = stats_;
        stats_.sceneDrawn = true;
        stats_.sceneRegionOnly = scene.kind == SceneDamage::Kind::Region;
    }
    keptValid_ = true;
    // The composed picture is stale wherever either layer changed: a moved object under a still
    // panel needs the panel drawn over it again.
    const SceneDamage::Result composed = Union(scene, overlay);
    if (composed.kind != SceneDamage::Kind::None) {
        composedTarget_.BindForDrawing();
        const int before = stats_.drawCalls;
        ScissorTo(composed);
        // Replaces the old overlay in the region with bare scene first. Otherwise translucent
        // quads would blend over their own earlier image and grow denser with each redraw.
        CopyPicture(sceneTarget_.ColorTexture());
        DrawOverlay(frame);
        glDisable(GL_SCISSOR_TEST);
        overlayDrawCalls_ = stats_.drawCalls - before;
        stats_.overlayDrawn = true;
    } else {
        // Counts the overlay as if it had been drawn: 12 kept scene calls and 3 overlay calls
        // report 15, the same as in the frame that drew them.
        stats_.drawCalls += overlayDrawCalls_;
        stats_.overlayQuads = static_cast<int>(frame.overlay.size());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, window);
    window_ = window;
    windowWidth_ = frame.width;
    windowHeight_ = frame.height;
    // An unchanged picture is still copied if the window does not hold it yet, for example after
    // keeping was switched off and on again.
    if (composed.kind == SceneDamage::Kind::None && windowCurrent_) {
        stats_.windowDrawn = false;
        return true;
    }
    CopyPicture(composedTarget_.ColorTexture());
    windowCurrent_ = true;
    stats_.windowDrawn = true;
    return true;
}

void GlRenderBackend::RefreshWindow() {
    if (!keptValid_ || !copyProgram_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, window_);
    // This runs outside Render, so it cannot rely on the viewport set there and uses the size of
    // the last frame shown through DrawKept. Without a valid kept picture the method does nothing.
    glViewport(0, 0, windowWidth_, windowHeight_);
    CopyPicture(composedTarget_.ColorTexture());
    glBindVertexArray(0);
    glUseProgram(0);
    currentProgram_ = 0;
    glDepthMask(GL_TRUE);
    windowCurrent_ = true;
}

void GlRenderBackend::Render(const RenderFrame& frame) {
    ++frame_;
    stats_ = {};
    if (frame_ % kSweepInterval == 0) SweepTextures();

    GLint window = 0;
    // The caller's framebuffer is not assumed to be 0. It is remembered because DrawKept binds
    // offscreen targets and must find its way back.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
    glViewport(0, 0, frame.width, frame.height);
    if (!DrawKept(frame, static_cast<GLuint>(window))) {
        // This frame bypasses the kept pictures, so they and the trackers' memory no longer
        // describe what was last shown. Forgetting them makes the next kept frame start with a
        // full redraw.
        keptValid_ = false;
        windowCurrent_ = false;
        sceneDamage_.Forget();
        overlayDamage_.Forget();
        DrawScene(frame);
        DrawOverlay(frame);
        stats_.sceneDrawn = true;
        stats_.overlayDrawn = true;
    }

    // Leaves no VAO or program bound for other GL code to alter by accident. currentProgram_ is
    // reset along with it, or the next batch could skip a glUseProgram it needs. Depth writes go
    // back on so that a later depth clear works.
    glBindVertexArray(0);
    glUseProgram(0);
    currentProgram_ = 0;
    glDepthMask(GL_TRUE);

    // Only the first error is logged; after that the check is skipped, so a fault repeated in each
    // frame cannot flood the log.
    if (!reportedGlError_) {
        if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
            reportedGlError_ = true;
            Log::Error("render", "OpenGL error " + std::to_string(error) + " while drawing a frame");
        }
    }
}

std::unique_ptr<RenderBackend> CreateGlRenderBackend(std::filesystem::path shaderDir, int sceneSamples) {
    return std::make_unique<GlRenderBackend>(std::move(shaderDir), sceneSamples);
}

}  // namespace host
