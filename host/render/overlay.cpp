/*
 * Builds an axis-aligned quad from two opposite corners, filling the other two in ScreenQuad's
 * clockwise order, and appends it.
 */
#include "host/render/overlay.h"

namespace host {

void ScreenQuadList::AddRect(Vec2 min, Vec2 max, Color color, const Texture* texture, Vec4 uvRect) {
    ScreenQuad q;
    q.corners[0] = min;
    q.corners[1] = Vec2(max.x, min.y);
    q.corners[2] = max;
    q.corners[3] = Vec2(min.x, max.y);
    q.uvRect = uvRect;
    q.color = color;
    q.texture = texture;
    quads_.push_back(q);
}

}  // namespace host
