/*
 * Gives out the metrics set by Use or, while none are set, those of a system font, loaded once on
 * first need.
 */
#include "host/ui/font_metrics.h"

#include <memory>

#include "host/ui/ttf_font_metrics.h"

namespace host {
namespace {

FontMetrics* g_installed = nullptr;

}  // namespace

FontMetrics& FontMetrics::Current() {
    if (g_installed) return *g_installed;
    static const std::unique_ptr<TtfFontMetrics> system = TtfFontMetrics::FromSystemFont();
    return *system;
}

void FontMetrics::Use(FontMetrics* metrics) {
    g_installed = metrics;
}

}  // namespace host
