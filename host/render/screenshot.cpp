/*
 * Reads the window's back buffer into a Texture and can write it out as a PNG. It needs a current
 * GL context, and leaves framebuffer 0 bound for reading.
 */
#include "host/render/screenshot.h"

#include "host/render/gl_api.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace host {

std::unique_ptr<Texture> CaptureFramebuffer(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomFirst(row * static_cast<std::size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must arrive without padding: at an alignment of 8, a 3 pixel row of 12 bytes would take
    // 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    std::vector<std::uint8_t> topFirst(bottomFirst.size());
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first, so with height 3 the top row y = 0 is copied from row
        // 2.
        std::memcpy(&topFirst[static_cast<std::size_t>(y) * row],
                    &bottomFirst[static_cast<std::size_t>(height - 1 - y) * row], row);
    }
    // The window is opaque whatever alpha the shaders wrote; the picture should be too.
    for (std::size_t i = 3; i < topFirst.size(); i += 4) topFirst[i] = 255;
    auto texture = std::make_unique<Texture>(width, height, std::move(topFirst));
    texture->SetName("screenshot");
    return texture;
}

bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string* error) {
    const auto capture = CaptureFramebuffer(width, height);
    return SavePng(*capture, file, error);
}

}  // namespace host
