// Lines and glyph quads of a text: its styled runs broken into lines ('\n' and, with a width, word
// wrap), measured at the text's own font size and placed at the pixel size it is drawn at.
//
// Quads are relative to the text block's top-left corner, in pixels with y down; each line keeps its
// width, so the horizontal alignment is applied when drawing and moving rectangles need no new layout.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/core/math.h"
#include "host/ui/rich_text_markup.h"
#include "host/ui/text_alignment.h"

namespace host {

class GlyphSource;

struct LayoutGlyph {
    Vec2 min{0.0f};  // top-left, pixels from the block's top-left, y down (the line's own x)
    Vec2 max{0.0f};
    Vec4 uv{0.0f};
    Color tint{1.0f};  // the run's colour; white when it has none
};

struct LayoutLine {
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    float width = 0.0f;  // pixels, trailing spaces left out
};

struct LayoutParams {
    int fontSize = 32;        // the text's size, in its own units
    float pixelScale = 1.0f;  // pixels per unit
    float wrapWidth = 0.0f;   // units; 0 or less: lines break only at '\n'
    bool bold = false;        // the text's own face (its runs carry it; a change means a new layout)
};

class TextLayout {
  public:
    void Build(std::span<const TextRun> runs, const LayoutParams& params, GlyphSource& glyphs);

    const std::vector<LayoutLine>& Lines() const { return lines_; }
    const std::vector<LayoutGlyph>& Glyphs() const { return glyphs_; }
    // Pixels: the widest line, and every line's height together.
    float Width() const { return width_; }
    float Height() const { return height_; }

    // The block's top and a line's left edge in a box of the given pixels (y down), for an alignment.
    float BlockTop(TextAlignment alignment, float boxHeight) const;
    static float LineLeft(TextAlignment alignment, float boxWidth, float lineWidth);

  private:
    struct Char {
        char32_t codePoint;
        std::uint32_t run;
    };
    struct RunStyle {
        int size;       // units
        int pixelSize;  // pixels
        bool bold;
        Color tint;
    };

    void Decode(std::span<const TextRun> runs, const LayoutParams& params);
    void BreakLines(const LayoutParams& params, GlyphSource& glyphs);
    void PlaceLine(std::size_t begin, std::size_t end, GlyphSource& glyphs);

    std::vector<Char> chars_;
    std::vector<RunStyle> styles_;
    std::vector<std::uint32_t> breaks_;  // pairs: [begin, end) of each line in chars_
    std::vector<LayoutLine> lines_;
    std::vector<LayoutGlyph> glyphs_;
    int basePixelSize_ = 0;
    float width_ = 0.0f;
    float height_ = 0.0f;
};

// The next code point of UTF-8 text, from `pos` (advanced past it); malformed bytes give U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace host
