// What text layout needs to know about a font: line metrics, advances and kerning at any size, and
// the bitmaps of glyphs at the pixel size they are drawn at.
#pragma once

#include "host/core/math.h"

namespace host {

struct FaceMetrics {
    float ascent = 0.0f;      // baseline below the line's top
    float lineHeight = 0.0f;  // from one line's top to the next
};

// A glyph drawn at one pixel size.
struct GlyphBitmap {
    float advance = 0.0f;
    Vec2 offset{0.0f};  // the bitmap's top-left from the pen on the baseline, y down
    Vec2 size{0.0f};    // zero for blank glyphs (space)
    Vec4 uv{0.0f};      // where the bitmap is in the atlas, as a ScreenQuad::uvRect
};

class GlyphSource {
  public:
    virtual ~GlyphSource() = default;
    virtual FaceMetrics Face(int size, bool bold) = 0;
    // Metrics alone, for measuring at the layout's own font size.
    virtual float Advance(int size, bool bold, char32_t codePoint) = 0;
    virtual float Kerning(int size, bool bold, char32_t previous, char32_t codePoint) = 0;
    // The bitmap at `pixelSize`; null when it could not be made or placed (then nothing is drawn).
    virtual const GlyphBitmap* Bitmap(int pixelSize, bool bold, char32_t codePoint) = 0;
};

}  // namespace host
