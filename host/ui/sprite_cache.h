// UI sprites by path under the assets, loaded once: small ones are copied into the UI atlas so they
// draw in the same calls as the text, large ones are drawn from their own texture.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/core/handle.h"
#include "host/core/math.h"
#include "host/render/texture.h"
#include "host/ui/ui_atlas.h"

namespace host {

class SpriteCache {
  public:
    // Sprites wider or taller than this keep their own texture.
    static constexpr int MaxAtlasSide = 512;

    struct Sprite {
        const Texture* texture = nullptr;
        Vec4 uv{0.0f, 1.0f, 1.0f, 0.0f};  // as a ScreenQuad::uvRect
        Vec2 size{0.0f};                  // pixels of the picture
    };

    explicit SpriteCache(UiAtlas& atlas) : atlas_(atlas) {}

    // Null when the picture cannot be loaded (logged once per path).
    const Sprite* Find(const std::string& path);
    // Forgets the sprites copied into the atlas (after it was reset); they are copied again when asked for.
    void ForgetAtlasEntries();

  private:
    struct Entry {
        std::optional<Sprite> sprite;  // none: failed to load
        Handle<Texture> own;           // the texture of a large sprite, which may be unloaded
        bool atlasWasFull = false;     // drawn from its own texture until the atlas is reset
    };
    std::optional<Sprite> Load(const std::string& path, Entry& entry);

    UiAtlas& atlas_;
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace host
