// An offscreen picture of the 3D pass: a colour texture the frame is composed from (filtered
// bilinearly, for the edge filter's reads between texels), drawn through a multisampled framebuffer
// (resolved into the texture) when the scene is multisampled.
#pragma once

#include "host/render/gl_api.h"

namespace host {

class GlSceneTarget {
  public:
    GlSceneTarget() = default;
    ~GlSceneTarget();
    GlSceneTarget(const GlSceneTarget&) = delete;
    GlSceneTarget& operator=(const GlSceneTarget&) = delete;

    // Makes the target width × height with `samples` samples (0: none) and a depth buffer unless
    // `depth` is false (a picture composed of flat passes), rebuilding it when any of them changed.
    // False when the driver cannot complete the framebuffer: draw straight to the window then.
    bool Fit(int width, int height, int samples, bool depth = true);
    // Binds the framebuffer the scene is drawn into.
    void BindForDrawing() const;
    // Moves the drawn rectangle of the scene into the colour texture (a resolve when multisampled).
    void Finish(int x, int y, int width, int height) const;
    GLuint ColorTexture() const { return colorTexture_; }

  private:
    void Release();

    int width_ = 0;
    int height_ = 0;
    int samples_ = -1;
    bool depth_ = true;
    bool complete_ = false;
    GLuint resolveFramebuffer_ = 0;  // the colour texture (and depth when not multisampled)
    GLuint colorTexture_ = 0;
    GLuint resolveDepth_ = 0;
    GLuint sampledFramebuffer_ = 0;  // multisampled colour and depth
    GLuint sampledColor_ = 0;
    GLuint sampledDepth_ = 0;
};

}  // namespace host
