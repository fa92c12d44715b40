// The OpenGL renderer backend, for callers that must not see GL types: the window's GL context has to
// be current while it is made and for its whole life.
#pragma once

#include <filesystem>
#include <memory>

#include "host/render/render_backend.h"
#include "host/render/scene_antialiasing.h"

namespace host {

// Shaders come from `shaderDir` (default: the asset folder's shaders/).
std::unique_ptr<RenderBackend> CreateGlRenderBackend(std::filesystem::path shaderDir = {},
                                                     SceneAntialiasing antialiasing = {});

}  // namespace host
