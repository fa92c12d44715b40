/*
 * Parses the rich-text tags in one pass that three functions share. Walk splits the markup into
 * visible stretches and accepted tags, keeping the current style, and hands both to callbacks.
 * ParseRichText collects styled runs, RichTextVisibleLength counts characters, and RichTextPrefix
 * copies until its count is reached. Sharing Walk keeps them agreed on what is a tag and what is
 * text.
 */
#include "host/ui/rich_text_markup.h"

#include <charconv>

namespace host {
namespace {

// The open tags at one point of the markup. The last colour and size are in force; bold needs only
// a depth.
struct Style {
    int boldDepth = 0;
    std::vector<Color> colors;
    std::vector<int> sizes;
};

// Six digits leave alpha at 1: "#FF8000" gives 1, 128/255, 0, 1. The length test comes first, so
// reading hex[0] is in range.
std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
    if (hex[0] != '#') return std::nullopt;
    Color c{1.0f};
    for (std::size_t i = 1, channel = 0; i < hex.size(); i += 2, ++channel) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        // The end check rejects a pair such as "1G", where parsing stops after one digit.
        if (error != std::errc() || end != hex.data() + i + 2) return std::nullopt;
        c[static_cast<int>(channel)] = static_cast<float>(value) / 255.0f;
    }
    return c;
}

std::optional<int> ParseSize(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Refuses empty text, trailing characters ("12px"), overflow, zero and negative sizes.
    if (error != std::errc() || end != digits.data() + digits.size() || value <= 0) return std::nullopt;
    return value;
}

// Applies the tag `body` (between < and >) to the style; false when it is not a tag of the subset.
bool ApplyTag(std::string_view body, Style& style) {
    if (body == "b") {
        ++style.boldDepth;
        return true;
    }
    if (body == "/b") {
        if (style.boldDepth == 0) return false;
        --style.boldDepth;
        return true;
    }
    if (body == "/color") {
        if (style.colors.empty()) return false;
        style.colors.pop_back();
        return true;
    }
    if (body == "/size") {
        if (style.sizes.empty()) return false;
        style.sizes.pop_back();
        return true;
    }
    if (body.starts_with("color=")) {
        const auto color = ParseHexColor(body.substr(6));
        if (!color) return false;
        style.colors.push_back(*color);
        return true;
    }
    if (body.starts_with("size=")) {
        const auto size = ParseSize(body.substr(5));
        if (!size) return false;
        style.sizes.push_back(*size);
        return true;
    }
    return false;
}

// Walks the markup: onText(text, style) for visible text, onTag(raw) for each tag of the subset.
template <typename OnText, typename OnTag>
void Walk(std::string_view markup, OnText onText, OnTag onTag) {
    Style style;
    std::size_t textStart = 0;
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = markup.find('>', i + 1);
        if (close == std::string_view::npos) break;  // no tag can follow
        // The tag is tried on a copy because the text before it must still be reported with the
        // old style.
        Style next = style;
        if (!ApplyTag(markup.substr(i + 1, close - i - 1), next)) {
            // Only the '<' is passed, so in "<<b>" the second one is still found as a tag.
            // textStart stays put, which keeps the first in the text.
            ++i;  // a lone '<' is text
            continue;
        }
        // Pending text goes out before its tag, and a false from onText ends the walk without
        // reporting the tag.
        if (i > textStart && !onText(markup.substr(textStart, i - textStart), style)) return;
        onTag(markup.substr(i, close + 1 - i));
        style = std::move(next);
        i = close + 1;
        textStart = i;
    }
    if (markup.size() > textStart) onText(markup.substr(textStart), style);
}

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character, so a
// two-byte "é" counts once.
bool IsCodePointStart(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view markup) {
    std::vector<TextRun> runs;
    Walk(
        markup,
        [&](std::string_view text, const Style& style) {
            TextRun run{std::string(text), style.boldDepth > 0,
                        style.colors.empty() ? std::nullopt : std::optional<Color>(style.colors.back()),
                        style.sizes.empty() ? std::nullopt : std::optional<int>(style.sizes.back())};
            // Neighbours of equal style are joined, so "a<b></b>b" gives one run, "ab".
            if (!runs.empty() && runs.back().bold == run.bold && runs.back().color == run.color &&
                runs.back().size == run.size) {
                runs.back().text += run.text;
            } else {
                runs.push_back(std::move(run));
            }
            return true;
        },
        [](std::string_view) {});
    return runs;
}

std::size_t RichTextVisibleLength(std::string_view markup) {
    std::size_t count = 0;
    Walk(
        markup,
        [&](std::string_view text, const Style&) {
            for (char c : text) count += IsCodePointStart(c) ? 1 : 0;
            return true;
        },
        [](std::string_view) {});
    return count;
}

std::string RichTextPrefix(std::string_view markup, std::size_t visibleCount) {
    std::string out;
    std::size_t shown = 0;
    Walk(
        markup,
        [&](std::string_view text, const Style&) {
            for (std::size_t i = 0; i < text.size(); ++i) {
                // Stops at the start of the character after the last wanted one, not at the last
                // one itself, so that one's continuation bytes are still copied.
                if (IsCodePointStart(text[i]) && shown++ == visibleCount) return false;
                out += text[i];
            }
            return true;
        },
        [&](std::string_view tag) {
            // Tags past the last wanted character are dropped: "<b>ab</b>c" cut to 2 gives
            // "<b>ab", whose open tag runs to the end. A count of 0 gives an empty string.
            if (shown < visibleCount) out += tag;
        });
    return out;
}

}  // namespace host
