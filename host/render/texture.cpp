/*
 * Holds RGBA pixels in memory, tracks edits to them by version number, and reads and writes PNG
 * files. Textures::Load reads just the header and remembers the path; the pixels are decoded
 * later, and ReleasePixels can drop them again while they still match the file. The pixel methods
 * call Resolve before they touch pixels_. Each edit raises the version, from which
 * ChangedRowsSince tells a holder of an older copy which rows to refresh.
 */
#include "host/render/texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

#include "host/core/asset_error.h"
#include "host/core/json.h"
#include "host/core/log.h"
#include "host/core/resources.h"

namespace host {
namespace {

// Rounds to nearest after clamping: 0.5 becomes 127.5 and then 128, and 1.7 becomes 255.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// A PNG whose header has been read; its pixels follow with Decode.
class PngReader {
  public:
    PngReader() {
        // libpng's simplified API requires a zeroed structure with its version set before the
        // first call.
        std::memset(&image_, 0, sizeof image_);
        image_.version = PNG_IMAGE_VERSION;
    }
    ~PngReader() { png_image_free(&image_); }
    // The structure owns libpng's read state, so a copy would free it twice.
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool Open(const std::filesystem::path& file, std::string& error) {
        if (!png_image_begin_read_from_file(&image_, file.c_str())) {
            error = std::string("cannot read image: ") + image_.message;
            return false;
        }
        // Must be set before Decode, because PNG_IMAGE_SIZE depends on the format.
        image_.format = PNG_FORMAT_RGBA;  // any colour type, expanded to 8-bit RGBA, rows top first
        return true;
    }
    int Width() const { return static_cast<int>(image_.width); }
    int Height() const { return static_cast<int>(image_.height); }
    // Works once per Open, since finishing the read releases libpng's state. A row stride of 0
    // means tightly packed rows.
    bool Decode(std::vector<std::uint8_t>& pixels, std::string& error) {
        pixels.resize(PNG_IMAGE_SIZE(image_));
        if (!png_image_finish_read(&image_, nullptr, pixels.data(), 0, nullptr)) {
            error = std::string("cannot decode image: ") + image_.message;
            return false;
        }
        return true;
    }

  private:
    png_image image_;
};

}  // namespace

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    // Sizes below 1 were raised to 1, so there is at least one pixel to fill.
    Fill(fill);
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    // Unlike the filling constructor, this one rejects bad sizes: a 2x3 picture needs exactly 24
    // bytes.
    if (width <= 0 || height <= 0 ||
        pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("texture pixels do not match " + std::to_string(width) + "x" +
                                    std::to_string(height) + " RGBA");
    }
}

Texture::Texture(int width, int height, std::filesystem::path file)
    : width_(width), height_(height), file_(std::move(file)) {}

Texture::~Texture() = default;

void Texture::Decode() const {
    // A non-empty file_ marks pixels still to be read. It is cleared first, so a failed decode is
    // not left pending; the explicit clear is needed because a moved-from path has no specified
    // value.
    const std::filesystem::path file = std::move(file_);
    file_.clear();
    PngReader reader;
    std::string error;
    // The size was fixed from the header at load time, and every index into pixels_ is computed
    // from it, so a file of another size cannot be used.
    if (reader.Open(file, error) && (reader.Width() != width_ || reader.Height() != height_))
        error = "the picture changed size since it was loaded";
    if (error.empty() && reader.Decode(pixels_, error)) {
        // Remembers the file and the version its pixels belong to, which is what ReleasePixels
        // needs to know they can be read again.
        source_ = file;
        decodedVersion_ = version_;
        return;
    }
    Log::Error("render", name_ + ": " + error + "; drawn transparent");
    // Zeros of the full size keep the pixel methods within bounds, whatever a failed decode left
    // behind.
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

void Texture::ReleasePixels() const {
    // Keeps pixels that did not come from a file, are already released, or may differ from it:
    // decoded at version 5, a single SetPixel makes 6 and they stay. SetWrap and SetFilter raise
    // the version too, with the same effect.
    if (source_.empty() || !file_.empty() || version_ != decodedVersion_) return;
    pixels_ = {};
    file_ = source_;
}

Color Texture::GetPixel(int x, int y) const {
    Resolve();
    // Outside the picture the result is transparent black.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0.0f);
    // Four bytes per pixel, row by row: in a 4 pixel wide texture, (1, 2) starts at byte (2 * 4 +
    // 1) * 4 = 36.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, Color color) {
    Resolve();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    for (int i = 0; i < 4; ++i) p[i] = ToByte(color[i]);
    // The end row is exclusive, so this marks one row.
    Changed(y, y + 1);
}

void Texture::Fill(Color color) {
    Resolve();
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], rgba, 4);
    ChangedWhole();
}

void Texture::SetWrap(TextureWrap wrap) {
    wrap_ = wrap;
    ChangedWhole();
}

void Texture::SetFilter(TextureFilter filter) {
    filter_ = filter;
    ChangedWhole();
}

void Texture::WriteBlock(int x, int y, int width, int height, std::span<const std::uint8_t> rgba) {
    Resolve();
    // A source that is too short is refused outright, leaving pixels and version as they were.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return;
    const int x0 = std::max(x, 0), x1 = std::min(x + width, width_);
    const int y0 = std::max(y, 0), y1 = std::min(y + height, height_);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        // The source keeps its full row width even when clipped. With x = -2 and width 5, x0 is 0,
        // so each row skips 2 source pixels and copies at most 3.
        const std::uint8_t* from = &rgba[(static_cast<std::size_t>(row - y) * width + (x0 - x)) * 4];
        std::memcpy(&pixels_[(static_cast<std::size_t>(row) * width_ + x0) * 4], from,
                    static_cast<std::size_t>(x1 - x0) * 4);
    }
    Changed(y0, y1);
}

void Texture::Changed(int firstRow, int endRow) {
    ++version_;
    // A ring indexed by version: once it is full, each new change overwrites the oldest.
    rowChanges_[version_ % rowChanges_.size()] = {version_, {firstRow, endRow}};
}

void Texture::ChangedWhole() {
    ++version_;
    // Needs no ring entry, as any reader older than this version is told to take the whole
    // texture.
    wholeVersion_ = version_;
}

std::optional<Texture::RowRange> Texture::ChangedRowsSince(std::uint64_t since) const {
    // No row range can be given if the whole texture changed after `since`, if `since` is ahead of
    // this texture, or if the ring no longer reaches back that far.
    if (since < wholeVersion_ || since > version_ || version_ - since > rowChanges_.size())
        return std::nullopt;
    RowRange rows{height_, 0};
    // Joins the ranges of all later changes: from 7 to 9, rows 2..3 and 5..6 give 2..6, including
    // the untouched rows between.
    for (std::uint64_t v = since + 1; v <= version_; ++v) {
        const RowChange& change = rowChanges_[v % rowChanges_.size()];
        if (change.version != v) return std::nullopt;
        rows.first = std::min(rows.first, change.rows.first);
        rows.end = std::max(rows.end, change.rows.end);
    }
    // Nothing changed, for instance when `since` is the current version; the range is empty, which
    // differs from nullopt.
    if (rows.first >= rows.end) rows = {0, 0};
    return rows;
}

// Decodes at once and hands ownership to the caller, bypassing the cache. On failure it returns
// null with the reason in `error`.
std::unique_ptr<Texture> LoadPng(const std::filesystem::path& file, std::string* error) {
    PngReader reader;
    std::string problem;
    std::vector<std::uint8_t> pixels;
    if (!reader.Open(file, problem) || !reader.Decode(pixels, problem)) {
        Fail(error, problem);
        return nullptr;
    }
    auto texture = std::make_unique<Texture>(reader.Width(), reader.Height(), std::move(pixels));
    texture->SetName(file.stem().string());
    return texture;
}

bool SavePng(const Texture& texture, const std::filesystem::path& file, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texture.Width());
    image.height = static_cast<png_uint_32>(texture.Height());
    image.format = PNG_FORMAT_RGBA;
    const bool ok =
        png_image_write_to_file(&image, file.c_str(), 0, texture.Pixels().data(), 0, nullptr) != 0;
    if (!ok) Fail(error, "cannot write " + file.string() + ": " + image.message);
    png_image_free(&image);
    return ok;
}

namespace {
// Built on first use. The transparent std::less<> lets Load look up a string_view without making a
// string.
std::map<std::string, std::unique_ptr<Texture>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<Texture>, std::less<>> cache;
    return cache;
}

}  // namespace

// The path as written is the key, so two spellings of one file give two textures. A failed load
// throws and caches nothing, so the next call tries again.
Texture& Textures::Load(std::string_view relativePath) {
    auto& cache = Cache();
    if (auto it = cache.find(relativePath); it != cache.end()) return *it->second;
    const std::string rel(relativePath);
    const std::filesystem::path file = Resources::Root() / rel;
    PngReader header;
    std::string error;
    if (!header.Open(file, error)) throw AssetError(rel, "", error);
    auto texture = std::unique_ptr<Texture>(new Texture(header.Width(), header.Height(), file));
    texture->SetName(rel);
    // The map holds pointers, so the reference stays valid as more textures are added, until
    // ClearCache.
    return *cache.emplace(rel, std::move(texture)).first->second;
}

Texture& Textures::White() {
    static Texture white(1, 1, Color(1.0f));
    return white;
}

// Destroys every texture Load has returned, so no reference or pointer to one may be used
// afterwards. White lives outside the cache and remains.
void Textures::ClearCache() {
    Cache().clear();
}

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
    // A Texture*& cannot bind to a const Texture*, so the value is read into a local first.
    Texture* t = nullptr;
    FieldReader<Texture*>::Read(t, j, ctx);
    out = t;
}

}  // namespace host
