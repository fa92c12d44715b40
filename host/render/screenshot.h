// Screenshots of what the last frame drew: read from the current GL context's back buffer, so take
// them after rendering and before the window swaps its buffers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/render/texture.h"

namespace host {

// The framebuffer's top-left width × height pixels, rows top first.
std::unique_ptr<Texture> CaptureFramebuffer(int width, int height);

// Captures and writes a PNG; false (and the reason in `error`) when the file cannot be written.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string* error = nullptr);

}  // namespace host
