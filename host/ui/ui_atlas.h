// One texture that the UI's glyphs and small sprites are packed into, shelf by shelf, so that a screen
// of text and images draws in a few calls. It holds a white block for plain colour rectangles.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/core/math.h"
#include "host/render/texture.h"

namespace host {

class UiAtlas {
  public:
    // An atlas starts at StartSize texels a side and may grow to four times the area once: a screen
    // at 540×960 fits the smaller one, a store screen at 1080×1920 needs the larger.
    static constexpr int StartSize = 1024;
    static constexpr int MaxSize = 2048;
    // Texels kept free around every entry, so that bilinear filtering never reads a neighbour.
    static constexpr int Padding = 2;

    // Texels of an entry, from the atlas's top-left corner, padding excluded.
    struct Region {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    explicit UiAtlas(int maxSize = MaxSize, int startSize = StartSize);
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;

    const Texture& GetTexture() const { return Pixels(); }
    int Size() const { return size_; }

    // Room for a width × height entry. None when the atlas is full (counted in Misses) or when the
    // entry is larger than the atlas.
    std::optional<Region> Allocate(int width, int height);
    // Copies RGBA rows (top first) into a region. With extrudeEdges the padding repeats the entry's
    // border texels (sprites, whose edges are stretched); otherwise it stays transparent (glyphs).
    void Write(const Region& region, std::span<const std::uint8_t> rgba, bool extrudeEdges);

    // The region as a ScreenQuad::uvRect: u, v of its top-left corner, then of its bottom-right.
    Vec4 Uv(const Region& region) const;
    // The centre of the white block: every texel a plain rectangle's corners sample is white.
    Vec4 WhiteUv() const;

    // Allocations refused for want of room, ever.
    std::uint64_t Misses() const { return misses_; }
    // Empties the atlas but for the white block; Generation grows, so every earlier region is void.
    void Reset();
    // Resets the atlas at twice its side (within its largest size), on a new texture: references to
    // the old one must be dropped first. False, and nothing done, when it is already that large.
    bool Grow();
    std::uint64_t Generation() const { return generation_; }

  private:
    struct Shelf {
        int y;
        int height;
        int nextX;
    };

    // The texture, made on first use.
    Texture& Pixels() const;
    void WriteWhite() const;

    int size_;
    int maxSize_;
    mutable std::unique_ptr<Texture> texture_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    Region white_;
    std::uint64_t misses_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace host
