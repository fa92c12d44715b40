#include "host/ui/ui_atlas.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

constexpr int WhiteSize = 4;
// Transparent white: glyph edges filtered against it keep their colour instead of darkening.
const Color Clear{1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace

UiAtlas::UiAtlas(int maxSize, int startSize)
    : size_(std::max(std::min(startSize, maxSize), 4 * WhiteSize)), maxSize_(std::max(maxSize, size_)) {
    Reset();
    generation_ = 0;
}

UiAtlas::~UiAtlas() = default;

Texture& UiAtlas::Pixels() const {
    // Made on first use: sessions that draw no UI (most tests) never pay for the pixels.
    if (!texture_) {
        texture_ = std::make_unique<Texture>(size_, size_, Clear);
        texture_->SetName("ui atlas");
        texture_->SetWrap(TextureWrap::Clamp);
        texture_->SetFilter(TextureFilter::Linear);
        WriteWhite();
    }
    return *texture_;
}

void UiAtlas::WriteWhite() const {
    // Quads of plain colour sample the block's centre only, so its padding may stay clear.
    const std::vector<std::uint8_t> white(static_cast<std::size_t>(WhiteSize) * WhiteSize * 4, 255);
    texture_->WriteBlock(white_.x, white_.y, white_.width, white_.height, white);
}

void UiAtlas::Reset() {
    shelves_.clear();
    nextShelfY_ = 0;
    ++generation_;
    white_ = *Allocate(WhiteSize, WhiteSize);
    if (texture_) {
        texture_->Fill(Clear);
        WriteWhite();
    }
}

bool UiAtlas::Grow() {
    if (size_ >= maxSize_) return false;
    size_ = std::min(size_ * 2, maxSize_);
    texture_.reset();
    Reset();
    return true;
}

std::optional<UiAtlas::Region> UiAtlas::Allocate(int width, int height) {
    const int w = width + 2 * Padding;
    const int h = height + 2 * Padding;
    const int size = Size();
    // An entry that could never fit does not count as the atlas filling up.
    if (width <= 0 || height <= 0 || w > size || h > size) return std::nullopt;
    // The lowest shelf that fits without wasting more than a third of its height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.height < h || shelf.height > h + h / 3 + 2 || shelf.nextX + w > size) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    if (!best) {
        if (nextShelfY_ + h > size) {
            ++misses_;
            return std::nullopt;
        }
        shelves_.push_back({nextShelfY_, h, 0});
        nextShelfY_ += h;
        best = &shelves_.back();
    }
    const Region region{best->nextX + Padding, best->y + Padding, width, height};
    best->nextX += w;
    return region;
}

void UiAtlas::Write(const Region& region, std::span<const std::uint8_t> rgba, bool extrudeEdges) {
    const std::size_t rowBytes = static_cast<std::size_t>(region.width) * 4;
    if (rgba.size() < rowBytes * static_cast<std::size_t>(region.height)) return;
    if (!extrudeEdges) {
        Pixels().WriteBlock(region.x, region.y, region.width, region.height, rgba);
        return;
    }
    // The entry with its padding, each padding texel a copy of the nearest edge texel.
    const int w = region.width + 2 * Padding;
    const int h = region.height + 2 * Padding;
    std::vector<std::uint8_t> block(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - Padding, 0, region.height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - Padding, 0, region.width - 1);
            std::memcpy(&block[(static_cast<std::size_t>(y) * w + x) * 4],
                        &rgba[(static_cast<std::size_t>(sy) * region.width + sx) * 4], 4);
        }
    }
    Pixels().WriteBlock(region.x - Padding, region.y - Padding, w, h, block);
}

Vec4 UiAtlas::Uv(const Region& region) const {
    const float size = static_cast<float>(Size());
    // Texture rows are kept top first and drawn with v = 1 at the top.
    return {region.x / size, 1.0f - region.y / size, (region.x + region.width) / size,
            1.0f - (region.y + region.height) / size};
}

Vec4 UiAtlas::WhiteUv() const {
    const Vec4 uv = Uv(white_);
    const Vec2 centre{0.5f * (uv.x + uv.z), 0.5f * (uv.y + uv.w)};
    return {centre.x, centre.y, centre.x, centre.y};
}

}  // namespace host
