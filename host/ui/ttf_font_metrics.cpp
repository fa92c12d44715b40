#include "host/ui/ttf_font_metrics.h"

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <utility>

#include "host/core/log.h"
#include "host/ui/font_locator.h"

namespace host {

// Open faces by (size, bold); each size is opened once and kept.
struct TtfFontMetrics::Faces {
    std::string regularFile;
    std::string boldFile;
    bool ready = false;
    std::map<std::pair<int, bool>, TTF_Font*> open;
    std::set<std::string> reported;

    TTF_Font* Get(int size, bool bold) {
        const auto key = std::make_pair(size, bold);
        if (auto it = open.find(key); it != open.end()) return it->second;
        const bool synthesised = bold && boldFile.empty();
        const std::string& file = bold && !synthesised ? boldFile : regularFile;
        TTF_Font* font = TTF_OpenFont(file.c_str(), size);
        if (!font) {
            if (reported.insert(file).second)
                Log::Error("ui", "cannot open font \"" + file + "\": " + TTF_GetError());
        } else if (synthesised) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
        open.emplace(key, font);  // a failure is remembered too, so it is not retried every frame
        return font;
    }
};

TtfFontMetrics::TtfFontMetrics(std::string regularFile, std::string boldFile)
    : faces_(std::make_unique<Faces>()) {
    faces_->regularFile = std::move(regularFile);
    faces_->boldFile = std::move(boldFile);
    faces_->ready = TTF_Init() == 0;  // reference counted by SDL2_ttf
    if (!faces_->ready) Log::Error("ui", std::string("SDL2_ttf could not start: ") + TTF_GetError());
}

TtfFontMetrics::~TtfFontMetrics() {
    if (!faces_->ready) return;
    for (auto& [key, font] : faces_->open) {
        if (font) TTF_CloseFont(font);
    }
    TTF_Quit();
}

std::unique_ptr<TtfFontMetrics> TtfFontMetrics::FromSystemFont() {
    constexpr std::string_view family = "DejaVu Sans";
    const auto regular = FindFontFile(family, false);
    const auto bold = FindFontFile(family, true);
    return std::make_unique<TtfFontMetrics>(regular.value_or(""), bold && bold != regular ? *bold : "");
}

float TtfFontMetrics::LineWidth(std::string_view text, int size, bool bold) {
    if (text.empty() || size < 1 || !faces_->ready || faces_->regularFile.empty()) return 0.0f;
    TTF_Font* font = faces_->Get(size, bold);
    if (!font) return 0.0f;
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) != 0) return 0.0f;
    return static_cast<float>(width);
}

}  // namespace host
