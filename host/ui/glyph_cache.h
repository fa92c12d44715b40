// Glyphs rendered with SDL2_ttf into the UI atlas, cached by (pixel size, bold, code point). Advances,
// kerning pairs and line metrics are cached too, so laying out a text that was shown before asks the
// font library nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "host/ui/glyph_source.h"
#include "host/ui/ttf_faces.h"
#include "host/ui/ui_atlas.h"

namespace host {

class GlyphCache final : public GlyphSource {
  public:
    // Without faces, DejaVu Sans is located through fontconfig when the first glyph is asked for.
    explicit GlyphCache(UiAtlas& atlas, std::unique_ptr<TtfFaces> faces = nullptr);
    ~GlyphCache() override;
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    FaceMetrics Face(int size, bool bold) override;
    float Advance(int size, bool bold, char32_t codePoint) override;
    float Kerning(int size, bool bold, char32_t previous, char32_t codePoint) override;
    const GlyphBitmap* Bitmap(int pixelSize, bool bold, char32_t codePoint) override;

    // Forgets the bitmaps (after the atlas was reset); the metrics stay.
    void ClearBitmaps() { bitmaps_.clear(); }
    std::size_t BitmapCount() const { return bitmaps_.size(); }

  private:
    static std::uint64_t Key(int size, bool bold, char32_t codePoint);
    TtfFaces& Faces();
    std::optional<GlyphBitmap> Render(int pixelSize, bool bold, char32_t codePoint);

    UiAtlas& atlas_;
    std::unique_ptr<TtfFaces> faces_;
    std::unordered_map<std::uint64_t, std::optional<GlyphBitmap>> bitmaps_;  // none: not drawable
    std::unordered_map<std::uint64_t, float> advances_;
    std::unordered_map<std::uint64_t, float> kerning_;  // by size, face and both code points
    std::unordered_map<std::uint64_t, FaceMetrics> faceMetrics_;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace host
