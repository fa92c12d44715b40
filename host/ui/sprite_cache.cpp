/*
 * Looks pictures up by path, loading each on first request and keeping the outcome, failures
 * included. Load tries to copy the picture into the shared atlas and otherwise hands out the
 * texture itself. After an atlas reset, ForgetAtlasEntries has to run before the next Find, or
 * cached uv rectangles would point at stale places.
 */
#include "host/ui/sprite_cache.h"

#include <cstring>

#include "host/core/asset_error.h"
#include "host/core/log.h"

namespace host {
namespace {

// Fully transparent texels take the colour of their visible neighbours, so that filtering at a
// sprite's soft edges does not blend in the black that image tools leave there.
void BleedColourIntoTransparent(std::vector<std::uint8_t>& rgba, int width, int height) {
    const std::vector<std::uint8_t> source = rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            if (p[3] != 0) continue;
            int sum[3] = {0, 0, 0}, count = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const std::uint8_t* q = &source[(static_cast<std::size_t>(ny) * width + nx) * 4];
                    if (q[3] == 0) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += q[c];
                    ++count;
                }
            }
            // With no visible neighbour the colour stays as it was, so the bleed reaches only one
            // texel out.
            if (count == 0) continue;
            // Alpha stays 0; reds of 200 and 101 average to 150.
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(sum[c] / count);
        }
    }
}

}  // namespace

const SpriteCache::Sprite* SpriteCache::Find(const std::string& path) {
    auto it = entries_.find(path);
    if (it == entries_.end()) {
        // Stored before loading, so a failed path stays as an entry without a sprite and is not
        // tried or logged again.
        it = entries_.emplace(path, Entry{}).first;
        it->second.sprite = Load(path, it->second);
    } else if (it->second.sprite && it->second.sprite->texture != &atlas_.GetTexture() &&
               !it->second.own.Alive()) {
        it->second.sprite = Load(path, it->second);  // its texture was unloaded
    }
    // Points into the map entry, so it is valid only until ForgetAtlasEntries erases that entry or
    // a reload replaces the sprite.
    return it->second.sprite ? &*it->second.sprite : nullptr;
}

void SpriteCache::ForgetAtlasEntries() {
    std::erase_if(entries_, [&](const auto& item) {
        const Entry& entry = item.second;
        // Pictures that found no room are dropped too, which gives them another try at the emptied
        // atlas.
        return entry.atlasWasFull || (entry.sprite && entry.sprite->texture == &atlas_.GetTexture());
    });
}

std::optional<SpriteCache::Sprite> SpriteCache::Load(const std::string& path, Entry& entry) {
    Texture* texture = nullptr;
    try {
        texture = &Textures::Load(path);
    } catch (const AssetError& e) {
        Log::Error("ui", std::string("sprite not drawn: ") + e.what());
        return std::nullopt;
    }
    Sprite sprite;
    sprite.size = Vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    if (texture->Width() <= MaxAtlasSide && texture->Height() <= MaxAtlasSide) {
        if (const auto region = atlas_.Allocate(texture->Width(), texture->Height())) {
            const auto pixels = texture->Pixels();
            scratch_.assign(pixels.begin(), pixels.end());
            BleedColourIntoTransparent(scratch_, texture->Width(), texture->Height());
            atlas_.Write(*region, scratch_, true);
            // Comes last because the copy into scratch_ reads these pixels.
            texture->ReleasePixels();  // the atlas holds them now
            sprite.texture = &atlas_.GetTexture();
            sprite.uv = atlas_.Uv(*region);
            return sprite;
        }
    }
    // Too large for the atlas, or no room left in it.
    entry.atlasWasFull = texture->Width() <= MaxAtlasSide && texture->Height() <= MaxAtlasSide;
    texture->SetWrap(TextureWrap::Clamp);
    // Kept as a handle so that Find can notice an unload and load again before handing out the
    // pointer.
    entry.own = texture;
    sprite.texture = texture;
    return sprite;
}

}  // namespace host
