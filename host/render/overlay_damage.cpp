/*
 * Works out which window pixels the overlay has dirtied since the last call, and merges or grows
 * such damage results. Compare tests each quad against the copy kept from the call before, gathers
 * the differing ones into one rectangle, then replaces its copies. Each answer is therefore
 * relative to the last call, not to the last picture drawn.
 */
#include "host/render/overlay_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/render/texture.h"

namespace host {
namespace {

std::uint64_t VersionOf(const ScreenQuad& quad) {
    return quad.texture ? quad.texture->Version() : 0;
}

bool Same(const ScreenQuad& a, const ScreenQuad& b) {
    return a.min == b.min && a.max == b.max && a.uvRect == b.uvRect && a.color == b.color &&
           a.texture == b.texture;
}

}  // namespace

SceneDamage::Result OverlayDamage::Compare(const RenderFrame& frame) {
    using Kind = SceneDamage::Kind;
    // Starts as Whole, the default kind, and stays so after Forget or when the frame size or the
    // number of quads differs.
    SceneDamage::Result result;
    if (valid_ && width_ == frame.width && height_ == frame.height && quads_.size() == frame.overlay.size()) {
        float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        auto add = [&](const ScreenQuad& q) {
            minX = std::min({minX, q.min.x, q.max.x});
            maxX = std::max({maxX, q.min.x, q.max.x});
            minY = std::min({minY, q.min.y, q.max.y});
            maxY = std::max({maxY, q.min.y, q.max.y});
        };
        for (std::size_t i = 0; i < quads_.size(); ++i) {
            // The stored version is needed because a texture can be edited behind an unchanged
            // pointer. The remembered pointer is only compared here, not followed.
            if (Same(quads_[i], frame.overlay[i]) && versions_[i] == VersionOf(frame.overlay[i])) continue;
            add(quads_[i]);
            add(frame.overlay[i]);
        }
        // The bounds start inverted at infinity, so they are still inverted if no quad differed.
        if (minX > maxX) {
            result.kind = Kind::None;
        } else {
            // Overlay pixels count from the top; the rectangle is in GL's bottom-up window pixels.
            const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - MarginPixels);
            const int x1 = std::min(frame.width, static_cast<int>(std::ceil(maxX)) + MarginPixels);
            const int top = std::max(0, static_cast<int>(std::floor(minY)) - MarginPixels);
            const int bottom = std::min(frame.height, static_cast<int>(std::ceil(maxY)) + MarginPixels);
            if (x1 <= x0 || bottom <= top) {
                result.kind = Kind::None;
            } else {
                result.kind = Kind::Region;
                // Flips y: in a 600 pixel high frame, quads spanning y 10 to 20 give top 9 and
                // bottom 21 with the margin, hence y 579 and height 12.
                result.rect = {x0, frame.height - bottom, x1 - x0, bottom - top};
            }
        }
    }
    valid_ = true;
    width_ = frame.width;
    height_ = frame.height;
    quads_.assign(frame.overlay.begin(), frame.overlay.end());
    versions_.resize(quads_.size());
    for (std::size_t i = 0; i < quads_.size(); ++i) versions_[i] = VersionOf(quads_[i]);
    return result;
}

SceneDamage::Result Union(const SceneDamage::Result& a, const SceneDamage::Result& b) {
    using Kind = SceneDamage::Kind;
    if (a.kind == Kind::Whole || b.kind == Kind::Whole) return {Kind::Whole, {}};
    if (a.kind == Kind::None) return b;
    if (b.kind == Kind::None) return a;
    // The bounding box also takes in the gap between the two: {0,0,10,10} and {20,5,10,10} give
    // {0,0,30,15}.
    const int x0 = std::min(a.rect.x, b.rect.x), y0 = std::min(a.rect.y, b.rect.y);
    const int x1 = std::max(a.rect.x + a.rect.width, b.rect.x + b.rect.width);
    const int y1 = std::max(a.rect.y + a.rect.height, b.rect.y + b.rect.height);
    return {Kind::Region, {x0, y0, x1 - x0, y1 - y0}};
}

SceneDamage::Result Widen(const SceneDamage::Result& damage, int pixels, int width, int height) {
    if (damage.kind != SceneDamage::Kind::Region) return damage;
    const PixelRect& r = damage.rect;
    const int x0 = std::max(r.x - pixels, 0), y0 = std::max(r.y - pixels, 0);
    const int x1 = std::min(r.x + r.width + pixels, width), y1 = std::min(r.y + r.height + pixels, height);
    // A region wholly outside the picture would give a negative size, so it is cut to zero.
    return {SceneDamage::Kind::Region, {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)}};
}

}  // namespace host
