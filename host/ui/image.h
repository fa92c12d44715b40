// A UI image: a sprite (texture path) tinted by the colour, optionally kept at its aspect ratio and
// filled horizontally from the left by a fraction.
#pragma once

#include <string>

#include "host/ui/graphic.h"
#include "host/ui/rect.h"

namespace host {

class Image : public Graphic {
  public:
    // Texture path relative to the asset folder; empty draws a plain rectangle of the colour.
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string path) { sprite_ = std::move(path); }

    // Fraction of the width drawn, from the left; kept within 0..1 (not a number counts as 0).
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    // Nine-slice borders in sprite pixels (left, bottom, right, top): the corners keep their size and
    // the edges and centre stretch, so a rounded button stays crisp at any size. All zero (the
    // default) stretches the whole sprite; a sliced image ignores preserveAspect.
    Vec4 Border() const { return border_; }
    void SetBorder(Vec4 border) { border_ = glm::max(border, Vec4(0.0f)); }
    bool Sliced() const { return border_ != Vec4(0.0f); }

    // Where a sprite of `spriteSize` pixels is drawn, in screen pixels (y up): the rectangle, or the
    // largest centred part of it with the sprite's aspect when preserveAspect is on, then cut to the
    // fill amount from the left. The texture's horizontal range drawn is 0..FillAmount().
    Rect DrawRect(Vec2 spriteSize) const;
    // The same within `screenRect`, the image's rectangle on screen already placed.
    Rect DrawRectIn(Rect screenRect, Vec2 spriteSize) const;

    static void Describe(Fields<Image>& f);

  private:
    std::string sprite_;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
    Vec4 border_{0.0f};
};

}  // namespace host
