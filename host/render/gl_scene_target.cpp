/*
 * Renders the scene offscreen and leaves the result in a colour texture. Fit builds the GL objects
 * and caches its outcome, BindForDrawing selects the framebuffer to draw into, and Finish resolves
 * multisampled colour into the texture before it is sampled. Without multisampling the scene is
 * drawn straight into the texture's framebuffer, so Finish has nothing to copy. All of this,
 * destruction included, needs the owning GL context to be current.
 */
#include "host/render/gl_scene_target.h"

namespace host {
namespace {

GLuint Renderbuffer(GLenum format, int width, int height, int samples) {
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return name;
}

}  // namespace

GlSceneTarget::~GlSceneTarget() {
    Release();
}

// GL ignores the name 0 in delete calls, so this works on a partly built target. Zeroing the names
// also matters because a nonzero sampledFramebuffer_ is what marks the target as multisampled.
void GlSceneTarget::Release() {
    glDeleteFramebuffers(1, &resolveFramebuffer_);
    glDeleteFramebuffers(1, &sampledFramebuffer_);
    glDeleteTextures(1, &colorTexture_);
    glDeleteRenderbuffers(1, &resolveDepth_);
    glDeleteRenderbuffers(1, &sampledColor_);
    glDeleteRenderbuffers(1, &sampledDepth_);
    resolveFramebuffer_ = sampledFramebuffer_ = colorTexture_ = 0;
    resolveDepth_ = sampledColor_ = sampledDepth_ = 0;
    complete_ = false;
}

bool GlSceneTarget::Fit(int width, int height, int samples, bool depth) {
    // The initial samples_ of -1 makes the first call build. A failed configuration is remembered
    // too, so repeating it returns false without another attempt until an argument changes.
    if (width == width_ && height == height_ && samples == samples_ && depth == depth_) return complete_;
    Release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    depth_ = depth;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);

    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D, colorTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
    // With multisampling, depth testing happens in the sampled framebuffer and only colour is
    // resolved, so this one needs no depth buffer.
    if (samples == 0 && depth) {
        resolveDepth_ = Renderbuffer(GL_DEPTH_COMPONENT24, width, height, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
    }
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete_ && samples > 0) {
        glGenFramebuffers(1, &sampledFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, sampledFramebuffer_);
        sampledColor_ = Renderbuffer(GL_RGBA8, width, height, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sampledColor_);
        if (depth) {
            sampledDepth_ = Renderbuffer(GL_DEPTH_COMPONENT24, width, height, samples);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sampledDepth_);
        }
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return complete_;
}

void GlSceneTarget::BindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, sampledFramebuffer_ ? sampledFramebuffer_ : resolveFramebuffer_);
}

void GlSceneTarget::Finish(int x, int y, int width, int height) const {
    if (!sampledFramebuffer_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sampledFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    // Source and destination rectangles are identical because a multisample resolve cannot scale:
    // x 10 with width 100 copies columns 10 up to 110 onto themselves. Both framebuffers stay
    // bound afterwards, so the caller must bind its next target.
    glBlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

}  // namespace host
