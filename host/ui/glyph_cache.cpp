/*
 * Turns a font size, weight and code point into metrics and into white bitmaps placed in the UI
 * atlas. Each public lookup packs its arguments into a 64-bit key, tries its own map, and on a
 * miss opens a face through Faces and stores the result, failures included. Render does the
 * drawing work: rasterise, trim to the inked pixels, add a margin, allocate an atlas region and
 * upload. Bitmaps depend on the atlas contents and must be cleared when it is reset, while the
 * metric maps do not.
 */
#include "host/ui/glyph_cache.h"

#include <SDL2/SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "host/ui/ttf_faces.h"

namespace host {
namespace {

// A transparent texel row kept around every bitmap inside its region, so its edges fade out when
// the glyph is drawn at a fractional position or scale.
constexpr int Margin = 1;

}  // namespace

GlyphCache::GlyphCache(UiAtlas& atlas, std::unique_ptr<TtfFaces> faces)
    : atlas_(atlas), faces_(std::move(faces)) {}

GlyphCache::~GlyphCache() = default;

// Size sits above bit 33, the bold flag at bit 32 and the code point in the low 32 bits. Size 16,
// bold, U+0041 gives 0x2100000041.
std::uint64_t GlyphCache::Key(int size, bool bold, char32_t codePoint) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(size)) << 33) |
           (static_cast<std::uint64_t>(bold) << 32) | codePoint;
}

// The font is opened on the first cache miss, so constructing the cache without faces costs no
// font lookup.
TtfFaces& GlyphCache::Faces() {
    if (!faces_) faces_ = TtfFaces::FromSystemFont();
    return *faces_;
}

FaceMetrics GlyphCache::Face(int size, bool bold) {
    // Code point 0 is only a filler here; line metrics have their own map, so the key cannot clash
    // with a glyph's.
    const std::uint64_t key = Key(size, bold, 0);
    if (auto it = faceMetrics_.find(key); it != faceMetrics_.end()) return it->second;
    FaceMetrics metrics;
    if (TTF_Font* font = Faces().Get(size, bold))
        metrics = {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(TTF_FontLineSkip(font))};
    // When no font could be had, the zero metrics are stored as well, and later calls return them
    // without trying again.
    faceMetrics_.emplace(key, metrics);
    return metrics;
}

float GlyphCache::Advance(int size, bool bold, char32_t codePoint) {
    const std::uint64_t key = Key(size, bold, codePoint);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    float advance = 0.0f;
    if (TTF_Font* font = Faces().Get(size, bold)) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, adv = 0;
        if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &adv) == 0)
            advance = static_cast<float>(adv);
    }
    advances_.emplace(key, advance);
    return advance;
}

float GlyphCache::Kerning(int size, bool bold, char32_t previous, char32_t codePoint) {
    // Code points take 21 bits each; sizes of up to 2^21 pixels fit above them and the face.
    constexpr int cpBits = 21;
    // The mask stops stray high bits of a code point from spilling into the neighbouring field of
    // the key.
    constexpr std::uint64_t cpMask = (std::uint64_t{1} << cpBits) - 1;
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(size)) << (2 * cpBits + 1)) |
        (static_cast<std::uint64_t>(bold) << (2 * cpBits)) | ((previous & cpMask) << cpBits) |
        (codePoint & cpMask);
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    TTF_Font* font = Faces().Get(size, bold);
    const float kerning =
        font ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, codePoint)) : 0.0f;
    kerning_.emplace(key, kerning);
    return kerning;
}

// The pointer leads into the map's node, so later insertions leave it valid, but ClearBitmaps ends
// its life.
const GlyphBitmap* GlyphCache::Bitmap(int pixelSize, bool bold, char32_t codePoint) {
    const std::uint64_t key = Key(pixelSize, bold, codePoint);
    auto it = bitmaps_.find(key);
    if (it == bitmaps_.end()) it = bitmaps_.emplace(key, Render(pixelSize, bold, codePoint)).first;
    return it->second ? &*it->second : nullptr;
}

std::optional<GlyphBitmap> GlyphCache::Render(int pixelSize, bool bold, char32_t codePoint) {
    TTF_Font* font = Faces().Get(pixelSize, bold);
    if (!font) return std::nullopt;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return std::nullopt;
    GlyphBitmap glyph;
    glyph.advance = static_cast<float>(advance);

    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return glyph;  // blank glyphs (space) render nothing
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return std::nullopt;

    // The inked part of the surface; SDL2_ttf puts the pen at x = max(0, -minX), the baseline at the ascent.
    SDL_LockSurface(surface);
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    auto alpha = [&](int x, int y) {
        // RGBA32 is a byte order, so alpha is the fourth byte on any platform. Rows are stepped by
        // pitch, which may exceed four bytes per pixel.
        return pixels[static_cast<std::ptrdiff_t>(y) * surface->pitch + x * 4 + 3];
    };
    // The bounds start inverted; x1 still being -1 after the scan means no pixel had any alpha.
    int x0 = surface->w, x1 = -1, y0 = surface->h, y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (!alpha(x, y)) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        return glyph;
    }
    const int w = x1 - x0 + 1 + 2 * Margin;
    const int h = y1 - y0 + 1 + 2 * Margin;
    // Every texel starts white and only alpha is set below, so filtering at the edge blends
    // towards transparent white and not a dark fringe.
    scratch_.assign(static_cast<std::size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = x0 + x - Margin, sy = y0 + y - Margin;
            const bool inside = sx >= x0 && sx <= x1 && sy >= y0 && sy <= y1;
            scratch_[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = inside ? alpha(sx, sy) : 0;
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);

    const auto region = atlas_.Allocate(w, h);
    // A full atlas yields none, which Bitmap stores: this glyph stays undrawn until ClearBitmaps.
    if (!region) return std::nullopt;
    atlas_.Write(*region, scratch_, false);
    // Moves from surface to pen coordinates, margin included. With minX -2 and x0 0 the pen is at
    // 2, so x is 0 - 1 - 2 = -3; with ascent 20 and y0 5, y is 5 - 1 - 20 = -16, above the
    // baseline.
    glyph.offset = Vec2(static_cast<float>(x0 - Margin - std::max(0, -minX)),
                        static_cast<float>(y0 - Margin - TTF_FontAscent(font)));
    glyph.size = Vec2(static_cast<float>(w), static_cast<float>(h));
    glyph.uv = atlas_.Uv(*region);
    return glyph;
}

}  // namespace host
