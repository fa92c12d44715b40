// The page has no fontconfig: the build copies the system's DejaVu Sans files into the page's bundle,
// and they are found there by family.
#include <string>

#include "host/core/log.h"
#include "host/ui/font_locator.h"

namespace host {
namespace {

// Where the build puts the font files in the page's file system.
constexpr std::string_view kFontFolder = "/fonts/";

bool IsDejaVuSans(std::string_view family) {
    return family == "DejaVu Sans";
}

}  // namespace

std::optional<std::string> FindFontFile(std::string_view family, bool bold) {
    if (!IsDejaVuSans(family))
        Log::Warning("ui", "no font \"" + std::string(family) + "\" in the page; using DejaVu Sans");
    return std::string(kFontFolder) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

}  // namespace host
