/*
 * Averages an RGBA image down to the next mip level: HalfSide gives the output size, and HalveRgba
 * fills it from 2×2 blocks whose coordinates are clamped to the image.
 */
#include "host/render/texture_levels.h"

#include <algorithm>

namespace host {

int HalfSide(int side) {
    return std::max(side / 2, 1);
}

void HalveRgba(std::span<const std::uint8_t> source, int width, int height, std::vector<std::uint8_t>& out) {
    const int w = HalfSide(width), h = HalfSide(height);
    out.resize(static_cast<std::size_t>(w) * h * 4);
    const auto at = [&](int x, int y) { return &source[(static_cast<std::size_t>(y) * width + x) * 4]; };
    for (int y = 0; y < h; ++y) {
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < w; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * w + x) * 4];
            // The sum is done in int, so 4 × 255 cannot overflow, and the + 2 rounds to nearest:
            // 255, 255, 0, 0 gives 512 / 4 = 128.
            for (int i = 0; i < 4; ++i) o[i] = static_cast<std::uint8_t>((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
}

}  // namespace host
