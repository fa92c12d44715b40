// How wide text is: the measure behind a text's preferred width.
#pragma once

#include <string_view>

namespace host {

class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    // Advance width of one line of UTF-8 text at font size `size`, in the units of the size.
    virtual float LineWidth(std::string_view text, int size, bool bold) = 0;

    // The metrics every text measures with: the one installed with Use, else DejaVu Sans through
    // SDL2_ttf, located with fontconfig on first use.
    static FontMetrics& Current();
    // Installs `metrics` (not owned; it must outlive its use). Null restores the default.
    static void Use(FontMetrics* metrics);
};

}  // namespace host
