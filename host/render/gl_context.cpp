/*
 * Reads the renderer name and throttles presenting: each AfterSwap waits on the fence left by the
 * previous call, so at most one is pending.
 */
#include "host/render/gl_context.h"

#include <epoxy/gl.h>

namespace host {

std::string GlRendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

void GlFrameFence::AfterSwap() {
    if (pending_) {
        constexpr GLuint64 oneSecond = 1'000'000'000;
        // The flush bit submits the fence first; left unsubmitted, it might never signal.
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
