// Base of the colour-carrying UI components (images and texts): colour and the hit-test flag.
#pragma once

#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/core/math.h"

namespace host {

class RectTransform;

class Graphic : public Component {
  public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }

    // Whether pointer presses hit this graphic; one that is not lets them through to what lies below.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // The rectangle of this graphic's object; null when it has none (then it is neither drawn nor hit).
    RectTransform* GetRectTransform() const;
    // Whether a press at `uiPoint` (pixels, origin bottom-left, y up) hits this graphic: hit-testable,
    // active and enabled, and inside its rectangle.
    bool Raycast(Vec2 uiPoint) const;

  protected:
    explicit Graphic(bool raycastTarget = true) : raycastTarget_(raycastTarget) {}

    // Adds the fields every graphic has ("color", "raycastTarget") to a derived type's description.
    template <typename T>
    static void DescribeGraphic(Fields<T>& f) {
        f.template Optional<Color>("color", &Graphic::color_);
        f.template Optional<bool>("raycastTarget", &Graphic::raycastTarget_);
    }

  private:
    Color color_{1.0f};
    bool raycastTarget_;
};

}  // namespace host
