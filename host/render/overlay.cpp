/*
 * Builds a quad from its corners and appends it, so quads keep the order of the calls.
 */
#include "host/render/overlay.h"

namespace host {

void ScreenQuadList::AddRect(Vec2 min, Vec2 max, Color color, const Texture* texture, Vec4 uvRect) {
    ScreenQuad q;
    q.min = min;
    q.max = max;
    q.uvRect = uvRect;
    q.color = color;
    q.texture = texture;
    quads_.push_back(q);
}

}  // namespace host
