// RGBA8 pixels in memory, from a PNG or generated in code; the GL backend uploads them when first drawn
// and again after every change.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/fields_fwd.h"
#include "host/core/handle.h"
#include "host/core/math.h"

namespace host {

enum class TextureWrap { Repeat, Clamp };
// Mipmapped: trilinear, for textures seen at many sizes (the scene). Linear: one level, bilinear, for
// atlases whose packed entries would bleed into each other in the smaller levels.
enum class TextureFilter { Mipmapped, Linear };

class Texture : public Trackable {
  public:
    // A width × height texture filled with one colour.
    Texture(int width, int height, Color fill = Color(1.0f));
    // Rows top first, four bytes (r, g, b, a) a pixel; throws std::invalid_argument on a size mismatch.
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A texture loaded from a file decodes its pixels here, the first time they are asked for.
    std::span<const std::uint8_t> Pixels() const {
        Resolve();
        return pixels_;
    }
    // (x, y) from the top-left corner; out-of-range reads give transparent black.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    void Fill(Color color);

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TextureWrap Wrap() const { return wrap_; }
    void SetWrap(TextureWrap wrap);
    TextureFilter Filter() const { return filter_; }
    void SetFilter(TextureFilter filter);

    // Copies a width × height block of RGBA rows (top first, `rgba.size()` = width × height × 4) to
    // (x, y); the parts outside the texture are dropped.
    void WriteBlock(int x, int y, int width, int height, std::span<const std::uint8_t> rgba);

    // Frees the pixels of a texture loaded from a file and not changed since, for a holder of its own
    // copy (a GPU, an atlas); they are decoded again if asked for. Any other texture keeps them.
    void ReleasePixels() const;

    // Grows with every change of pixels or sampling, so a backend knows when to upload again.
    std::uint64_t Version() const { return version_; }

    // Rows [first, end) that hold every change made after version `since`, when only pixels in them
    // changed (so a backend may upload just those rows); none when the whole texture must go again.
    struct RowRange {
        int first;
        int end;
    };
    std::optional<RowRange> ChangedRowsSince(std::uint64_t since) const;

  private:
    friend class Textures;
    // A width × height texture whose pixels are still in the PNG `file`.
    Texture(int width, int height, std::filesystem::path file);
    void Resolve() const {
        if (!file_.empty()) Decode();
    }
    void Decode() const;

    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::filesystem::path file_;    // not yet decoded from it
    mutable std::filesystem::path source_;  // decoded from it, at version decodedVersion_
    mutable std::uint64_t decodedVersion_ = 0;
    std::string name_;
    TextureWrap wrap_ = TextureWrap::Repeat;
    TextureFilter filter_ = TextureFilter::Mipmapped;
    // A change of some rows; a whole change (fill, sampling) clears the history.
    void Changed(int firstRow, int endRow);
    void ChangedWhole();

    std::uint64_t version_ = 1;
    std::uint64_t wholeVersion_ = 1;  // the last change that touched more than rows
    struct RowChange {
        std::uint64_t version = 0;
        RowRange rows{0, 0};
    };
    std::array<RowChange, 16> rowChanges_{};  // the latest row changes, by version modulo their count
};

// PNG files through libpng's simplified interface, which decodes straight into RGBA rows and keeps no
// state between images (so several decode at once). Failures return null / false with the reason in
// `error`.
std::unique_ptr<Texture> LoadPng(const std::filesystem::path& file, std::string* error = nullptr);
bool SavePng(const Texture& texture, const std::filesystem::path& file, std::string* error = nullptr);

// Textures under the asset folder, loaded once and shared by path. A load reads the file's header only;
// the pixels are decoded when first drawn or read, so the catalogue's pictures of skins nobody wears
// cost neither start-up time nor memory.
class Textures {
  public:
    // Throws AssetError naming the path when the file is missing or not a PNG. A file whose pixels turn
    // out to be damaged is logged when they are first asked for and reads as transparent black.
    static Texture& Load(std::string_view relativePath);
    // 1×1 opaque white: what a material samples when it has no texture.
    static Texture& White();
    static void ClearCache();
};

// An authored texture reference: "textures/ball.png".
template <>
struct FieldReader<Texture*> {
    static void Read(Texture*& out, const Json& j, LoadContext& ctx);
};
template <>
struct FieldReader<const Texture*> {
    static void Read(const Texture*& out, const Json& j, LoadContext& ctx);
};

}  // namespace host
