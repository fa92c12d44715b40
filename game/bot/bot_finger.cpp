/*
 * Tracks one finger and appends its pointer events to the caller's list. Press starts at home,
 * Drag moves in whole pixels while the finger is down, and Release lifts it where it stands; a
 * call that does not fit the current state adds nothing.
 */
#include "game/bot/bot_finger.h"

#include <algorithm>
#include <cmath>

#include "host/input/surface.h"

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
    needsRegrip_ = false;
}

void BotFinger::Release(std::vector<host::PointerInput>& out) {
    if (!down_) return;
    out.push_back({host::PointerInput::Kind::Up, position_});
    down_ = false;
}

host::Vec2 BotFinger::Drag(host::Vec2 wanted, std::vector<host::PointerInput>& out) {
    if (!down_) return host::Vec2(0.0f);
    host::Vec2 d(std::round(wanted.x), std::round(wanted.y));
    if (const float length = glm::length(d); length > MaxDragPixels) {
        d *= MaxDragPixels / length;
        // Cutting toward zero keeps the result within the limit: (50, 50) is about 70.7 long,
        // scales to about 28.3 on each axis and becomes (28, 28).
        d = {TowardZero(d.x), TowardZero(d.y)};
    }
    // The surface's y runs down the screen; the drag's up the screen.
    const float minX = EdgeMargin, maxX = host::Surface::Width - EdgeMargin;
    const float minY = EdgeMargin, maxY = host::Surface::Height - EdgeMargin;
    const float x = std::clamp(position_.x + d.x, minX, maxX);
    const float y = std::clamp(position_.y - d.y, minY, maxY);
    // Stays set until the next Press puts the finger back at home.
    if (x != position_.x + d.x || y != position_.y - d.y) needsRegrip_ = true;
    // The delta after clamping is what callers learn from, so it must match the pixels really
    // sent.
    d = {x - position_.x, position_.y - y};
    if (d == host::Vec2(0.0f)) return d;
    position_ += host::Vec2(d.x, -d.y);
    out.push_back({host::PointerInput::Kind::Move, position_});
    return d;
}

}  // namespace Quarro
