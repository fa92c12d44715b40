// The rich-text subset: <b>…</b>, <color=#RRGGBB>…</color> (or #RRGGBBAA), <size=N>…</size>.
// Tags nest; a closing tag ends the innermost open tag of its kind; a tag left open runs to the end.
// Anything else that looks like a tag (unknown name, bad value, closing tag with nothing open) is
// plain text, shown as written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/math.h"

namespace host {

// A stretch of text drawn with one style.
struct TextRun {
    std::string text;
    bool bold = false;
    std::optional<Color> color;  // none: the text component's colour
    std::optional<int> size;     // none: the text component's font size
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

std::vector<TextRun> ParseRichText(std::string_view markup);

// Visible characters (UTF-8 code points outside tags).
std::size_t RichTextVisibleLength(std::string_view markup);
// The markup up to its first `visibleCount` visible characters, with the tags among them kept, so
// that text can be revealed character by character with its styles.
std::string RichTextPrefix(std::string_view markup, std::size_t visibleCount);

}  // namespace host
