/*
 * Turns wanted drags into pointer events appended to the caller's list, keeping the finger's
 * position and last delta in step with what was sent. Press has to come first: while the finger is
 * up, Drag and Release do nothing. A drag is rounded, shortened, held inside the border and then
 * kept from repeating, in that order.
 */
#include "game/app/bot_finger.h"

#include <algorithm>
#include <cmath>

#include "host/core/screen.h"

namespace Quarro {
namespace {

float TowardZero(float v) {
    return v > 0.0f ? std::floor(v) : std::ceil(v);
}

}  // namespace

void BotFinger::Press(std::vector<host::PointerInput>& out) {
    if (down_) return;
    position_ = home_;
    out.push_back({host::PointerInput::Kind::Down, position_});
    down_ = true;
    // Cleared only here, so after a cut drag NeedsRegrip stays true through the release until the
    // finger touches down again.
    needsRegrip_ = false;
}

void BotFinger::Release(std::vector<host::PointerInput>& out) {
    if (!down_) return;
    out.push_back({host::PointerInput::Kind::Up, position_});
    down_ = false;
    lastDelta_ = host::Vec2(0.0f);  // lifting clears the surface's values
}

host::Vec2 BotFinger::Drag(host::Vec2 wanted, std::vector<host::PointerInput>& out) {
    if (!down_) return host::Vec2(0.0f);
    host::Vec2 d(std::round(wanted.x), std::round(wanted.y));
    if (const float length = glm::length(d); length > MaxDragPixels) {
        d *= MaxDragPixels / length;
        // Rounding to the nearest pixel could lengthen the drag past the limit again. A wanted
        // (50, 50) scales to about (28.3, 28.3) and is sent as (28, 28).
        d = {TowardZero(d.x), TowardZero(d.y)};
    }
    // The surface's y runs down the screen; the drag's up the screen.
    const float minX = EdgeMargin, maxX = static_cast<float>(host::Screen::Width()) - EdgeMargin;
    const float minY = EdgeMargin, maxY = static_cast<float>(host::Screen::Height()) - EdgeMargin;
    const float x = std::clamp(position_.x + d.x, minX, maxX);
    const float y = std::clamp(position_.y - d.y, minY, maxY);
    if (x != position_.x + d.x || y != position_.y - d.y) needsRegrip_ = true;
    d = {x - position_.x, position_.y - y};
    for (int axis = 0; axis < 2; ++axis) {
        // A 5 following a 5 goes out as 4. The step is toward zero, so it cannot lengthen the
        // drag.
        if (d[axis] != 0.0f && d[axis] == lastDelta_[axis]) d[axis] -= d[axis] > 0.0f ? 1.0f : -1.0f;
    }
    if (d == host::Vec2(0.0f)) return d;
    position_ += host::Vec2(d.x, -d.y);
    out.push_back({host::PointerInput::Kind::Move, position_});
    lastDelta_ = d;
    return d;
}

}  // namespace Quarro
