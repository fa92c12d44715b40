/*
 * Opens fonts on demand and caches them by pixel size and weight. Get picks the regular or bold
 * file, Bytes loads that file into memory once, and SDL2_ttf opens each size over those shared
 * bytes. The bytes must therefore outlive the faces, which the destructor closes before the
 * members go.
 */
#include "host/ui/ttf_faces.h"

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include "host/core/log.h"
#include "host/ui/font_locator.h"

namespace host {
namespace {

struct SystemFiles {
    std::string regular;
    std::string bold;  // empty when fontconfig gives the regular file for bold too
};

const SystemFiles& DejaVuSans() {
    static const SystemFiles files = [] {
        constexpr std::string_view family = "DejaVu Sans";
        const auto regular = FindFontFile(family, false);
        const auto bold = FindFontFile(family, true);
        return SystemFiles{regular.value_or(""), bold && bold != regular ? *bold : ""};
    }();
    return files;
}

}  // namespace

TtfFaces::TtfFaces(std::string regularFile, std::string boldFile)
    : regularFile_(std::move(regularFile)), boldFile_(std::move(boldFile)) {
    ready_ = TTF_Init() == 0;  // reference counted by SDL2_ttf
    if (!ready_) Log::Error("ui", std::string("SDL2_ttf could not start: ") + TTF_GetError());
}

TtfFaces::~TtfFaces() {
    if (!ready_) return;
    for (auto& [key, font] : open_) {
        if (font) TTF_CloseFont(font);
    }
    // Comes last because the faces have to be closed while the library is still up.
    TTF_Quit();
}

std::unique_ptr<TtfFaces> TtfFaces::FromSystemFont() {
    const SystemFiles& files = DejaVuSans();
    return std::make_unique<TtfFaces>(files.regular, files.bold);
}

TTF_Font* TtfFaces::Get(int pixelSize, bool bold) {
    if (pixelSize < 1 || !ready_ || regularFile_.empty()) return nullptr;
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    // Without a bold file, (24, true) opens the regular file and gets the bold style below. It is
    // a separate face from (24, false), so regular text keeps its own style.
    const bool synthesised = bold && boldFile_.empty();
    const std::string& file = bold && !synthesised ? boldFile_ : regularFile_;
    const std::vector<char>* bytes = Bytes(file);
    // The RWops only points into the cached bytes; the 1 lets SDL2_ttf free the RWops, not the
    // bytes.
    TTF_Font* font =
        bytes
            ? TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pixelSize)
            : nullptr;
    if (!font) {
        if (reported_.insert(file).second)
            Log::Error("ui", "cannot open font \"" + file + "\": " + TTF_GetError());
    } else if (synthesised) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    open_.emplace(key, font);
    return font;
}

const std::vector<char>* TtfFaces::Bytes(const std::string& file) {
    if (auto it = bytes_.find(file); it != bytes_.end()) return &it->second;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // SDL_RWFromConstMem takes an int length, so larger files are refused here, as are empty ones.
    if (error || size == 0 || size > static_cast<std::uintmax_t>(std::numeric_limits<int>::max()))
        return nullptr;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return nullptr;
    // Map nodes do not move, so this pointer and the open faces stay valid as other files are
    // added.
    return &bytes_.emplace(file, std::move(bytes)).first->second;
}

}  // namespace host
