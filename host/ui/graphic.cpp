/*
 * Finds a graphic's rectangle on its own object and tests presses against its screen rectangle,
 * after the cheaper flag and activity checks.
 */
#include "host/ui/graphic.h"

#include "host/core/game_object.h"
#include "host/ui/rect_transform.h"

namespace host {

RectTransform* Graphic::GetRectTransform() const {
    return Object().GetComponent<RectTransform>();
}

bool Graphic::Raycast(Vec2 uiPoint) const {
    if (!raycastTarget_ || !IsActiveAndEnabled()) return false;
    const RectTransform* rect = GetRectTransform();
    return rect && rect->ScreenRect().Contains(uiPoint);
}

}  // namespace host
