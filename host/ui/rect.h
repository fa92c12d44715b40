// An axis-aligned rectangle: corner (x, y) and size. UI rectangles use pixels with the origin at the
// bottom-left of the screen and y up; immediate-mode labels use the top-left and y down.
#pragma once

#include "host/core/math.h"

namespace host {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + 0.5f * width, y + 0.5f * height}; }
    // Edges count as inside.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

    // The rectangle spanned by two corners in any order.
    static Rect FromCorners(Vec2 a, Vec2 b) {
        const Vec2 lo = glm::min(a, b);
        const Vec2 hi = glm::max(a, b);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace host
