/*
 * Asks fontconfig for the file that best matches a family, weight and upright slant. The request
 * is a pattern that is completed by the configuration's rules and the defaults before it is
 * matched. The match is often a substitute rather than a failure, so the family it reports is
 * compared with the one asked for.
 */
#include "host/ui/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <memory>
#include <string>

#include "host/core/log.h"

namespace host {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

bool SameFamily(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for negative values other than EOF, which a
    // plain char can hold in non-ASCII names.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> FindFontFile(std::string_view family, bool bold) {
    // A configuration of our own, destroyed after the lookup: the library-wide one is never freed.
    const Config config(FcInitLoadConfigAndFonts());
    if (!config) {
        Log::Error("ui", "fontconfig could not load its configuration");
        return std::nullopt;
    }
    Pattern pattern(FcPatternCreate());
    const std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions must come before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(config.get(), pattern.get(), &result));
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) {
        Log::Error("ui", "no font file found for \"" + name + "\"");
        return std::nullopt;
    }
    FcChar8* found = nullptr;
    // Case is ignored, so "dejavu sans" finding "DejaVu Sans" gives no warning.
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &found) == FcResultMatch && found &&
        !SameFamily(reinterpret_cast<const char*>(found), family)) {
        Log::Warning("ui", "font \"" + name + "\" is not installed; measuring with \"" +
                               reinterpret_cast<const char*>(found) + "\" instead");
    }
    // Copied, because `file` points into the match, which is freed on return.
    return std::string(reinterpret_cast<const char*>(file));
}

}  // namespace host
