// Text widths measured with SDL2_ttf from TrueType font files.
#pragma once

#include <memory>
#include <string>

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
    std::unique_ptr<TtfFaces> faces_;
};

}  // namespace host
