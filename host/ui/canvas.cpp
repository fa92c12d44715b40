/*
 * Lists enabled canvases in their engine's registry and derives scale and extent from the current
 * screen size on each call.
 */
#include "host/ui/canvas.h"

#include <algorithm>

#include "host/core/engine.h"
#include "host/core/fields.h"
#include "host/core/screen.h"

namespace host {

std::span<Canvas* const> Canvas::Enabled(Engine& engine) {
    return engine.Registry<Canvas>().Items();
}

void Canvas::OnEnable() {
    entry_.Join(Object().GetEngine().Registry<Canvas>(), *this);
}

void Canvas::OnDisable() {
    entry_.Leave();
}

float Canvas::ScaleFactor() const {
    return std::min(static_cast<float>(Screen::Width()) / ReferenceWidth,
                    static_cast<float>(Screen::Height()) / ReferenceHeight);
}

Vec2 Canvas::Size() const {
    // A 2160×2880 screen has scale min(2, 1.5) = 1.5, giving 1440×1920 units: the height matches
    // the reference, the width gains 360.
    return Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / ScaleFactor();
}

void Canvas::Describe(Fields<Canvas>& f) {
    f.Optional("sortOrder", &Canvas::sortOrder_);
}

}  // namespace host
