/*
 * Turns anchors, pivot and size into pixels by composing spaces from the canvas or screen
 * downwards. Nothing is cached here: each placement query walks up the parents again, so a change
 * to a parent shows in the next result.
 */
#include "host/ui/rect_transform.h"

#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/core/screen.h"
#include "host/ui/canvas.h"

namespace host {
namespace {

Vec2 ScreenPixels() {
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// The space that the children of `object` are laid out in: the nearest rectangle or canvas above it.
RectTransform::Space ParentSpace(const GameObject& object) {
    // Starts at the parent; objects with neither component are passed over, and their scale is not
    // applied.
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        const GameObject& parent = t->Object();
        // Tested first, so an object carrying both counts as a canvas.
        if (const auto* canvas = parent.GetComponent<Canvas>()) return RectTransform::CanvasSpace(*canvas);
        if (const auto* rect = parent.GetComponent<RectTransform>()) return rect->Placement();
    }
    return RectTransform::ScreenSpace();
}

}  // namespace

RectTransform::Space RectTransform::CanvasSpace(const Canvas& canvas) {
    const float scale = canvas.ScaleFactor();
    // At scale 0.5 a screen 540 pixels wide is 1080 units wide.
    const Vec2 size = ScreenPixels() / scale;
    return {Vec2(0.0f), Vec2(scale), Rect{0.0f, 0.0f, size.x, size.y}};
}

RectTransform::Space RectTransform::ScreenSpace() {
    const Vec2 size = ScreenPixels();
    return {Vec2(0.0f), Vec2(1.0f), Rect{0.0f, 0.0f, size.x, size.y}};
}

RectTransform::Space RectTransform::Placement() const {
    // A canvas always covers the screen, whatever its own rectangle says.
    if (const auto* canvas = Object().GetComponent<Canvas>()) return CanvasSpace(*canvas);
    return PlacementIn(ParentSpace(Object()));
}

RectTransform::Space RectTransform::PlacementIn(const Space& parent) const {
    const Vec2 anchorLow = parent.local.Min() + anchorMin_ * parent.local.Size();
    const Vec2 anchorHigh = parent.local.Min() + anchorMax_ * parent.local.Size();
    const Vec2 size = anchorHigh - anchorLow + sizeDelta_;
    // With both anchors at 0.5, a parent 1080 units wide starting at 0 puts the pivot at 540; a
    // width of 100 and a pivot of 0.5 then give local x from -50 to 50.
    const Vec2 pivotInParent = glm::mix(anchorLow, anchorHigh, pivot_) + anchoredPosition_;
    const Vec2 ownScale = Vec2(GetTransform().LocalScale());
    const Vec2 low = -pivot_ * size;
    // The origin leaves out the object's own scale, so scaling keeps the pivot in place.
    return {parent.origin + parent.scale * pivotInParent, parent.scale * ownScale,
            Rect{low.x, low.y, size.x, size.y}};
}

Rect RectTransform::LocalRect() const {
    return Placement().local;
}

Rect RectTransform::ScreenRect() const {
    const Space s = Placement();
    // A negative local scale swaps the corners; FromCorners puts them in order, so width and
    // height do not turn negative.
    return Rect::FromCorners(s.origin + s.scale * s.local.Min(), s.origin + s.scale * s.local.Max());
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (auto* canvas = t->Object().GetComponent<Canvas>()) return canvas;
    }
    return nullptr;
}

void RectTransform::Describe(Fields<RectTransform>& f) {
    f.Optional("anchorMin", &RectTransform::anchorMin_)
        .Optional("anchorMax", &RectTransform::anchorMax_)
        .Optional("pivot", &RectTransform::pivot_)
        .Optional("anchoredPosition", &RectTransform::anchoredPosition_)
        .Optional("sizeDelta", &RectTransform::sizeDelta_);
}

}  // namespace host
