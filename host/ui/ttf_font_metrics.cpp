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
    TTF_Font* font = faces_->Get(size, bold);
    if (!font) return 0.0f;
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) != 0) return 0.0f;
    return static_cast<float>(width);
}

}  // namespace host
