/*
 * Works out the part of the screen an image covers and checks its loaded fields. Placement comes
 * from the RectTransform, aspect fitting shrinks it about its centre, and the fill amount then
 * trims the right side.
 */
#include "host/ui/image.h"

#include <algorithm>

#include "host/core/fields.h"
#include "host/ui/rect_transform.h"

namespace host {

void Image::SetFillAmount(float amount) {
    fillAmount_ = amount >= 0.0f ? std::min(amount, 1.0f) : 0.0f;  // NaN fails the comparison
}

Rect Image::DrawRect(Vec2 spriteSize) const {
    const RectTransform* rect = GetRectTransform();
    return rect ? DrawRectIn(rect->ScreenRect(), spriteSize) : Rect{};
}

Rect Image::DrawRectIn(Rect screenRect, Vec2 spriteSize) const {
    Rect r = screenRect;
    if (preserveAspect_ && spriteSize.x > 0.0f && spriteSize.y > 0.0f && r.width > 0.0f && r.height > 0.0f) {
        const float spriteAspect = spriteSize.x / spriteSize.y;
        const Vec2 center = r.Center();
        // A 200 by 100 rectangle with a square sprite is too wide, so it becomes 100 by 100 and x
        // moves right by 50.
        if (r.width / r.height > spriteAspect) {
            r.width = r.height * spriteAspect;
        } else {
            r.height = r.width / spriteAspect;
        }
        r.x = center.x - 0.5f * r.width;
        r.y = center.y - 0.5f * r.height;
    }
    // Cut after centring, so x stays put and the left edge does not move as the fill changes.
    r.width *= fillAmount_;
    return r;
}

void Image::Describe(Fields<Image>& f) {
    DescribeGraphic(f);
    f.Optional("sprite", &Image::sprite_)
        .Optional("fillAmount", &Image::fillAmount_)
        .Optional("preserveAspect", &Image::preserveAspect_)
        .Optional("border", &Image::border_)
        .Check([](Image& image, LoadContext& ctx) {
            // Written as a negated range so that NaN fails too.
            if (!(image.fillAmount_ >= 0.0f && image.fillAmount_ <= 1.0f)) {
                FieldScope scope(ctx, "fillAmount");
                ctx.Fail("expected a number from 0 to 1");
            }
            if (!glm::all(glm::greaterThanEqual(image.border_, Vec4(0.0f)))) {
                FieldScope scope(ctx, "border");
                ctx.Fail("expected four sizes of 0 or more");
            }
        });
}

}  // namespace host
