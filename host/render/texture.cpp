/*
 * Holds RGBA pixels in memory, four bytes each, and moves them to and from image files through
 * SDL. Each edit raises a version number and records either the rows it touched or a change to the
 * whole texture, so a holder of a copy can ask which rows to refresh. Textures loaded by path live
 * in a shared cache that owns them, and the JSON field readers hand out pointers into it.
 */
#include "host/render/texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

#include "host/core/json.h"
#include "host/core/resources.h"

namespace host {
namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

}  // namespace

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    Fill(fill);
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    // The sign tests come first, so the size product is only worked out from positive numbers. The
    // vector must hold exactly width * height * 4 bytes; a 2x2 texture needs 16.
    if (width <= 0 || height <= 0 ||
        pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("texture pixels do not match " + std::to_string(width) + "x" +
                                    std::to_string(height) + " RGBA");
    }
}

Color Texture::GetPixel(int x, int y) const {
    // Outside the texture a read gives zero in all channels, and SetPixel ignores the write.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0.0f);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    for (int i = 0; i < 4; ++i) p[i] = ToByte(color[i]);
    Changed(y, y + 1);
}

void Texture::Fill(Color color) {
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], rgba, 4);
    ChangedWhole();
}

// Wrap and filter changes leave the pixels alone but still count as a whole change, so anyone
// comparing versions notices them.
void Texture::SetWrap(TextureWrap wrap) {
    wrap_ = wrap;
    ChangedWhole();
}

void Texture::SetFilter(TextureFilter filter) {
    filter_ = filter;
    ChangedWhole();
}

void Texture::WriteBlock(int x, int y, int width, int height, std::span<const std::uint8_t> rgba) {
    // An empty block or one with too few bytes is ignored without raising the version.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return;
    // Clips the block to the texture. A block 5 wide at x = -2 gives x0 = 0 and, if the texture is
    // wide enough, x1 = 3.
    const int x0 = std::max(x, 0), x1 = std::min(x + width, width_);
    const int y0 = std::max(y, 0), y1 = std::min(y + height, height_);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        // Source rows keep the unclipped width as their stride, and the clipped columns are
        // skipped: in that example each row starts 2 pixels in and 3 are copied.
        const std::uint8_t* from = &rgba[(static_cast<std::size_t>(row - y) * width + (x0 - x)) * 4];
        std::memcpy(&pixels_[(static_cast<std::size_t>(row) * width_ + x0) * 4], from,
                    static_cast<std::size_t>(x1 - x0) * 4);
    }
    Changed(y0, y1);
}

// endRow is exclusive. The records form a ring indexed by version, so a new edit overwrites the
// oldest slot once the ring has gone round.
void Texture::Changed(int firstRow, int endRow) {
    ++version_;
    rowChanges_[version_ % rowChanges_.size()] = {version_, {firstRow, endRow}};
}

// Writes no row record; moving wholeVersion_ up makes ChangedRowsSince refuse any earlier version.
void Texture::ChangedWhole() {
    ++version_;
    wholeVersion_ = version_;
}

// Returns one range covering every row edited after version `since`, or nullopt when the caller
// has to take the whole texture: after a whole change, for a version not reached yet, or when the
// ring no longer reaches back far enough.
std::optional<Texture::RowRange> Texture::ChangedRowsSince(std::uint64_t since) const {
    if (since < wholeVersion_ || since > version_ || version_ - since > rowChanges_.size())
        return std::nullopt;
    // Starts inverted so the first record sets both ends. Edits to rows 2 to 3 and 10 to 12 merge
    // into 2 to 12, untouched rows between included.
    RowRange rows{height_, 0};
    for (std::uint64_t v = since + 1; v <= version_; ++v) {
        const RowChange& change = rowChanges_[v % rowChanges_.size()];
        if (change.version != v) return std::nullopt;
        rows.first = std::min(rows.first, change.rows.first);
        rows.end = std::max(rows.end, change.rows.end);
    }
    // With nothing changed since, the loop never runs and the inverted start becomes an empty
    // range, which is distinct from nullopt.
    if (rows.first >= rows.end) rows = {0, 0};
    return rows;
}

std::unique_ptr<Texture> LoadPng(const std::filesystem::path& file, std::string* error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Fail(error, std::string("cannot read image: ") + IMG_GetError());
        return nullptr;
    }
    // Conversion makes a new surface, so the loaded one is freed at once, whether or not this
    // succeeded.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Fail(error, std::string("cannot convert image to RGBA: ") + SDL_GetError());
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4, while the
    // texture's rows are tightly packed.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(
            &pixels[static_cast<std::size_t>(y) * rgba->w * 4],
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    auto texture = std::make_unique<Texture>(rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    texture->SetName(file.stem().string());
    return texture;
}

bool SavePng(const Texture& texture, const std::filesystem::path& file, std::string* error) {
    // SDL only reads the pixels here; the surface does not own them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(texture.Pixels().data()), texture.Width(), texture.Height(), 32,
        texture.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Fail(error, std::string("cannot wrap pixels: ") + SDL_GetError());
        return false;
    }
    // IMG_SavePNG returns 0 on success.
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) Fail(error, std::string("cannot write ") + file.string() + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

namespace {
std::map<std::string, std::unique_ptr<Texture>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<Texture>, std::less<>> cache;
    return cache;
}
}  // namespace

// Returns the cached texture or loads it under the resource root. The key is the path as written,
// so two spellings of one file load twice. A failed load throws and caches nothing, so a later
// call tries again.
Texture& Textures::Load(std::string_view relativePath) {
    auto& cache = Cache();
    if (auto it = cache.find(relativePath); it != cache.end()) return *it->second;
    const std::string rel(relativePath);
    std::string error;
    auto texture = LoadPng(Resources::Root() / rel, &error);
    if (!texture) throw AssetError(rel, "", error);
    // Replaces the bare file stem set by LoadPng, so files with the same stem in different folders
    // keep distinct names.
    texture->SetName(rel);
    Texture& ref = *texture;
    // The move passes on ownership but not the object itself, so `ref` stays valid until
    // ClearCache.
    cache.emplace(rel, std::move(texture));
    return ref;
}

Texture& Textures::White() {
    static Texture white(1, 1, Color(1.0f));
    return white;
}

// Destroys the cached textures, so references from Load and pointers stored by the field readers
// must no longer be used. White() is kept elsewhere and survives.
void Textures::ClearCache() {
    Cache().clear();
}

// JSON null clears the field; a string is loaded through the cache, which keeps ownership. A load
// error is passed to the context, so it is reported against the asset being read.
void FieldReader<Texture*>::Read(Texture*& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a texture path");
    try {
        out = &Textures::Load(j.get<std::string>());
    } catch (const AssetError& e) {
        ctx.Fail(std::string("texture: ") + e.what());
    }
}

void FieldReader<const Texture*>::Read(const Texture*& out, const Json& j, LoadContext& ctx) {
    // A const Texture* cannot bind to the other reader's Texture*& parameter, so the value goes
    // through a local.
    Texture* t = nullptr;
    FieldReader<Texture*>::Read(t, j, ctx);
    out = t;
}

}  // namespace host
