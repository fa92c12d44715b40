/*
 * Measures text with SDL2_ttf faces and caches each width by size, face and text. Sizes are passed
 * on as pixel sizes, so one unit counts as one pixel here.
 */
#include "host/ui/ttf_font_metrics.h"

#include <SDL_ttf.h>

#include "host/ui/ttf_faces.h"

namespace host {

TtfFontMetrics::TtfFontMetrics(std::string regularFile, std::string boldFile)
    : faces_(std::make_unique<TtfFaces>(std::move(regularFile), std::move(boldFile))) {}

TtfFontMetrics::TtfFontMetrics(std::unique_ptr<TtfFaces> faces) : faces_(std::move(faces)) {}

TtfFontMetrics::~TtfFontMetrics() = default;

std::unique_ptr<TtfFontMetrics> TtfFontMetrics::FromSystemFont() {
    return std::make_unique<TtfFontMetrics>(TtfFaces::FromSystemFont());
}

float TtfFontMetrics::LineWidth(std::string_view text, int size, bool bold) {
    if (text.empty()) return 0.0f;
    // The key is the raw bytes of the size, one letter for the face, then the text; the
    // fixed-length prefix keeps different inputs from sharing a key.
    key_.clear();
    key_.append(reinterpret_cast<const char*>(&size), sizeof size);
    key_ += bold ? 'b' : 'r';
    const std::size_t textStart = key_.size();
    key_.append(text);
    if (const auto it = widths_.find(key_); it != widths_.end()) return it->second;
    // Measuring from inside the key supplies the terminating zero that the string_view may lack.
    const float width = Measure(key_.c_str() + textStart, size, bold);
    // A full cache is emptied as a whole, which bounds its memory without tracking use.
    if (widths_.size() >= MaxCachedWidths) widths_.clear();
    widths_.emplace(key_, width);
    return width;
}

float TtfFontMetrics::Measure(const char* text, int size, bool bold) {
    TTF_Font* font = faces_->Get(size, bold);
    if (!font) return 0.0f;
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, text, &width, &height) != 0) return 0.0f;
    return static_cast<float>(width);
}

}  // namespace host
