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

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::span<const std::uint8_t> Pixels() const { return pixels_; }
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
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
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

// PNG files through SDL2_image. Failures return null / false with the reason in `error`.
std::unique_ptr<Texture> LoadPng(const std::filesystem::path& file, std::string* error = nullptr);
bool SavePng(const Texture& texture, const std::filesystem::path& file, std::string* error = nullptr);

// Textures under the asset folder, loaded once and shared by path.
class Textures {
  public:
    // Throws AssetError naming the path when the file is missing or not a PNG.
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
