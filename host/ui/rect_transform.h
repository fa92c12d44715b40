// Placement of a UI rectangle relative to its parent rectangle: anchors, pivot, anchored position, size.
//
// All lengths are canvas units (the 1080×1920 reference). The anchors are fractions of the parent
// rectangle; the pivot is a fraction of this rectangle and is the point the anchored position moves,
// measured from the point between the anchors that the pivot selects. The size is the anchor span plus
// sizeDelta. The object's local scale (x, y) scales the rectangle and its children about the pivot;
// rotation and the Transform's position are not used by UI rectangles.
#pragma once

#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/core/math.h"
#include "host/ui/rect.h"

namespace host {

class Canvas;

class RectTransform : public Component {
  public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
    void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(Vec2 v) { pivot_ = v; }
    void SetAnchoredPosition(Vec2 v) { anchoredPosition_ = v; }
    void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

    // This rectangle in its own canvas units, relative to its pivot (x = -pivot.x × width).
    Rect LocalRect() const;
    // Width and height in canvas units, before the local scale.
    Vec2 Size() const { return LocalRect().Size(); }
    // On screen: pixels, origin bottom-left, y up (local scales of this object and its parents applied).
    Rect ScreenRect() const;

    // The nearest canvas on this object or above it; null outside any canvas, where the screen
    // itself is the root rectangle at one pixel per unit.
    Canvas* GetCanvas() const;

    static void Describe(Fields<RectTransform>& f);

    // How a rectangle's local units map to screen pixels: pixel = origin + scale × local point.
    struct Space {
        Vec2 origin{0.0f};
        Vec2 scale{1.0f};
        Rect local;
    };
    Space Placement() const;
    // Placement given the space its parent lays it out in (what Placement finds by walking up), for a
    // walk down the hierarchy that places each rectangle once. Not for a canvas's own object, which
    // takes the canvas's space (CanvasSpace).
    Space PlacementIn(const Space& parent) const;
    // The space a canvas lays its children out in: the whole screen at its scale factor.
    static Space CanvasSpace(const Canvas& canvas);
    // The space of objects outside any canvas: the screen, one pixel per unit.
    static Space ScreenSpace();

  private:
    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 anchoredPosition_{0.0f};
    Vec2 sizeDelta_{100.0f};
};

}  // namespace host
