#include "host/render/gl_context.h"

#include "host/render/gl_api.h"

namespace host {

std::string GlRendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

void GlFrameFence::AfterSwap() {
#ifdef __EMSCRIPTEN__
    // The browser composites the canvas on its own schedule and allows no waiting on a fence.
    return;
#endif
    if (pending_) {
        constexpr GLuint64 oneSecond = 1'000'000'000;
        glClientWaitSync(static_cast<GLsync>(pending_), GL_SYNC_FLUSH_COMMANDS_BIT, oneSecond);
        glDeleteSync(static_cast<GLsync>(pending_));
    }
    pending_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlFrameFence::Release() {
    if (pending_) glDeleteSync(static_cast<GLsync>(pending_));
    pending_ = nullptr;
}

}  // namespace host
