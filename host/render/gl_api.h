// The OpenGL ES 3.0 API: through libepoxy on the desktop (ES or desktop GL 3.3, resolved at run time),
// WebGL 2's own entry points in the browser.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// WebGL 2 is always OpenGL ES.
inline bool GlIsDesktop() {
    return false;
}
#else
#include <epoxy/gl.h>
inline bool GlIsDesktop() {
    return epoxy_is_desktop_gl();
}
#endif
