/*
 * Turns styled runs into lines of glyph quads in three passes: the runs become a flat list of code
 * points with style indices, the list is cut into line ranges, and each range is placed below the
 * one before. Breaking measures in the text's own units while placing uses rounded pixel sizes, so
 * the drawing scale does not move the line breaks. The passes share member vectors and must run in
 * this order. Alignment is not part of the result; BlockTop and LineLeft give the offsets to add
 * when drawing.
 */
#include "host/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "host/ui/glyph_source.h"

namespace host {
namespace {

constexpr char32_t Replacement = 0xFFFD;
// Lines measured exactly at their box's width still fit, whatever rounding the measure went through.
constexpr float WrapSlack = 0.5f;

enum class Column { Left, Center, Right };
enum class Row { Upper, Middle, Lower };

Column ColumnOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return Column::Center;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return Column::Right;
        default:
            return Column::Left;
    }
}

Row RowOf(TextAlignment a) {
    switch (a) {
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            return Row::Middle;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight:
            return Row::Lower;
        default:
            return Row::Upper;
    }
}

}  // namespace

// Needs pos < text.size(), and consumes at least one byte, so a loop over the text ends even on
// malformed input. The bytes E2 82 AC give 0x2000 + 0x80 + 0x2C = U+20AC.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos++);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return Replacement;
    }
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks the sequence is not consumed, so it is read afresh as the next
        // lead: E2 82 41 gives U+FFFD and then "A".
        if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return Replacement;
        cp = (cp << 6) | (byte(pos++) & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not characters.
    static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // Indexed by the number of continuation bytes: C0 80 decodes to 0, below the 0x80 that a
    // two-byte form must reach, and is rejected.
    if (cp < smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Replacement;
    return cp;
}

void TextLayout::Build(std::span<const TextRun> runs, const LayoutParams& params, GlyphSource& glyphs) {
    Decode(runs, params);
    BreakLines(params, glyphs);
    lines_.clear();
    glyphs_.clear();
    width_ = 0.0f;
    height_ = 0.0f;
    // breaks_ holds begin and end alternately, hence the step of two; an empty text has no pairs
    // and keeps a size of zero.
    for (std::size_t i = 0; i + 1 < breaks_.size(); i += 2) PlaceLine(breaks_[i], breaks_[i + 1], glyphs);
}

void TextLayout::Decode(std::span<const TextRun> runs, const LayoutParams& params) {
    chars_.clear();
    styles_.clear();
    // Rounded to whole pixels and kept at 1 or more, however small the scale: 32 units at 0.75
    // give 24 pixels. This base size gives empty lines their height.
    basePixelSize_ = std::max(1, static_cast<int>(std::lround(params.fontSize * params.pixelScale)));
    for (const TextRun& run : runs) {
        const int size = run.size.value_or(params.fontSize);
        const int pixelSize = std::max(1, static_cast<int>(std::lround(size * params.pixelScale)));
        const auto index = static_cast<std::uint32_t>(styles_.size());
        // Every run adds a style, even one without text, so a style's index is also its run's
        // index.
        styles_.push_back({size, pixelSize, run.bold, run.color.value_or(Color(1.0f))});
        for (std::size_t pos = 0; pos < run.text.size();) {
            const char32_t cp = NextCodePoint(run.text, pos);
            // Control characters other than the line break ("\r" of "\r\n", tabs) draw nothing.
            if (cp < 0x20 && cp != U'\n') continue;
            chars_.push_back({cp, index});
        }
    }
}

// Greedy wrapping: characters are added until one overflows, then the line is cut and measuring
// restarts at the next line's first character. With advances of 10 and a width of 40, "ab cd"
// overflows at "d" (50 > 40.5), is cut at the space, and "c" is measured again on the second line.
void TextLayout::BreakLines(const LayoutParams& params, GlyphSource& glyphs) {
    breaks_.clear();
    const std::size_t n = chars_.size();
    if (n == 0) return;
    const bool wrap = params.wrapWidth > 0.0f;
    const float limit = params.wrapWidth + WrapSlack;
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    auto push = [&](std::size_t begin, std::size_t end) {
        breaks_.push_back(static_cast<std::uint32_t>(begin));
        breaks_.push_back(static_cast<std::uint32_t>(end));
    };

    std::size_t lineStart = 0, i = 0, lastSpace = none;
    const RunStyle* previous = nullptr;
    char32_t previousCp = 0;
    float pen = 0.0f;
    auto startLine = [&](std::size_t at) {
        lineStart = at;
        i = at;
        pen = 0.0f;
        lastSpace = none;
        previous = nullptr;
    };
    while (i < n) {
        const Char c = chars_[i];
        if (c.codePoint == U'\n') {
            push(lineStart, i);
            // The '\n' belongs to neither line. Spaces after it are kept, unlike those after a
            // wrap.
            startLine(i + 1);
            continue;
        }
        const RunStyle& style = styles_[c.run];
        float advance = glyphs.Advance(style.size, style.bold, c.codePoint);
        // Kerning applies only within one size and face, but does cross runs that differ just in
        // colour. The first character of a line has no previous one and gets none.
        if (previous && previous->size == style.size && previous->bold == style.bold)
            advance += glyphs.Kerning(style.size, style.bold, previousCp, c.codePoint);
        // Spaces never cause a wrap; they may hang past the edge. Requiring i > lineStart leaves
        // at least one character on each wrapped line, so a glyph wider than the box cannot stall
        // the loop.
        if (wrap && c.codePoint != U' ' && i > lineStart && pen + advance > limit) {
            // Break after the last space of the line; a word longer than the line breaks where it overflows.
            std::size_t next = i;
            // A space at the very start of the line is no break point, as cutting there would
            // produce an empty line.
            if (lastSpace != none && lastSpace > lineStart) {
                push(lineStart, lastSpace);
                next = lastSpace + 1;
            } else {
                push(lineStart, i);
            }
            while (next < n && chars_[next].codePoint == U' ') ++next;
            startLine(next);
            continue;
        }
        if (c.codePoint == U' ') lastSpace = i;
        pen += advance;
        previous = &style;
        previousCp = c.codePoint;
        ++i;
    }
    // The last line has no '\n' to close it. A text ending in '\n' therefore gets a final empty
    // line: "a\n" gives [0, 1) and [2, 2).
    push(lineStart, n);
}

void TextLayout::PlaceLine(std::size_t begin, std::size_t end, GlyphSource& glyphs) {
    float ascent = 0.0f;
    float lineHeight = 0.0f;
    // An empty line has no characters to take a height from, so it uses the regular face at the
    // text's base size.
    if (begin == end) {
        const FaceMetrics face = glyphs.Face(basePixelSize_, false);
        ascent = face.ascent;
        lineHeight = face.lineHeight;
    }
    for (std::size_t i = begin; i < end; ++i) {
        const RunStyle& style = styles_[chars_[i].run];
        const FaceMetrics face = glyphs.Face(style.pixelSize, style.bold);
        ascent = std::max(ascent, face.ascent);
        lineHeight = std::max(lineHeight, face.lineHeight);
    }

    LayoutLine line;
    line.firstGlyph = static_cast<std::uint32_t>(glyphs_.size());
    // All runs of a line share one baseline, set by the tallest ascent: with 40 pixels of lines
    // above and ascents of 20 and 30, it lies at 70.
    const float baseline = height_ + ascent;
    const RunStyle* previous = nullptr;
    char32_t previousCp = 0;
    float pen = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
        const Char c = chars_[i];
        const RunStyle& style = styles_[c.run];
        if (previous && previous->pixelSize == style.pixelSize && previous->bold == style.bold)
            pen += glyphs.Kerning(style.pixelSize, style.bold, previousCp, c.codePoint);
        const GlyphBitmap* bitmap = glyphs.Bitmap(style.pixelSize, style.bold, c.codePoint);
        // Glyphs without a visible area, such as a blank, add no quad but still move the pen
        // below.
        if (bitmap && bitmap->size.x > 0.0f) {
            const Vec2 min{pen + bitmap->offset.x, baseline + bitmap->offset.y};
            glyphs_.push_back({min, min + bitmap->size, bitmap->uv, style.tint});
        }
        pen += bitmap ? bitmap->advance : glyphs.Advance(style.pixelSize, style.bold, c.codePoint);
        // The width is taken only after a non-space, so trailing spaces do not shift centred or
        // right-aligned lines.
        if (c.codePoint != U' ') line.width = pen;
        previous = &style;
        previousCp = c.codePoint;
    }
    line.glyphCount = static_cast<std::uint32_t>(glyphs_.size()) - line.firstGlyph;
    lines_.push_back(line);
    width_ = std::max(width_, line.width);
    height_ += lineHeight;
}

float TextLayout::BlockTop(TextAlignment alignment, float boxHeight) const {
    switch (RowOf(alignment)) {
        case Row::Middle:
            // Negative when the text is taller than the box: 140 in 100 gives -20, which spills
            // equally above and below.
            return 0.5f * (boxHeight - height_);
        case Row::Lower:
            return boxHeight - height_;
        default:
            return 0.0f;
    }
}

float TextLayout::LineLeft(TextAlignment alignment, float boxWidth, float lineWidth) {
    switch (ColumnOf(alignment)) {
        case Column::Center:
            return 0.5f * (boxWidth - lineWidth);
        case Column::Right:
            return boxWidth - lineWidth;
        default:
            return 0.0f;
    }
}

}  // namespace host
