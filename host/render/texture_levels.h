// The smaller levels of a mipmapped texture, made on the CPU. A driver's own mipmap generation draws
// each level with shaders a software rasterizer compiles at run time, which costs more at start-up
// than averaging the pixels here.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace host {

// The size of the level below a width × height one: half of each side, at least 1.
int HalfSide(int side);

// The level below an RGBA8 image of width × height texels (rows in either order, kept in it): each
// texel the mean of the 2×2 block it covers, rounded; an odd last row or column is left out, a side
// of 1 is read twice. Writes HalfSide(width) × HalfSide(height) texels to `out`.
void HalveRgba(std::span<const std::uint8_t> source, int width, int height, std::vector<std::uint8_t>& out);

}  // namespace host
