// Text widths measured with SDL2_ttf from TrueType font files. A width is measured once per text,
// size and face: screens measure the same labels again each time they show.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "host/ui/font_metrics.h"

namespace host {

class TtfFaces;

class TtfFontMetrics final : public FontMetrics {
  public:
    // An empty bold file measures bold text with a synthesised bold of the regular face.
    TtfFontMetrics(std::string regularFile, std::string boldFile);
    explicit TtfFontMetrics(std::unique_ptr<TtfFaces> faces);
    ~TtfFontMetrics() override;
    TtfFontMetrics(const TtfFontMetrics&) = delete;
    TtfFontMetrics& operator=(const TtfFontMetrics&) = delete;

    // DejaVu Sans, regular and bold, as fontconfig finds them.
    static std::unique_ptr<TtfFontMetrics> FromSystemFont();

    // 0 for empty text, sizes below 1 and when the font file cannot be opened (logged once per file).
    float LineWidth(std::string_view text, int size, bool bold) override;

  private:
    // Texts that change all the time (a counter) would grow the cache without end: past this many
    // widths it starts over.
    static constexpr std::size_t MaxCachedWidths = 4096;

    float Measure(const char* text, int size, bool bold);

    std::unique_ptr<TtfFaces> faces_;
    std::string key_;  // the size, the face and the text, for the lookup without a new string
    std::unordered_map<std::string, float> widths_;
};

}  // namespace host
