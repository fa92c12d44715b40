/*
 * Looks up the image once in Awake; without one, the hit-test query gives false and its setter
 * does nothing. The receiver is joined on enable and left on disable. Press, release and both show
 * animations begin by killing the sequences still running.
 */
#include "framework/ui/base_button.h"

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/tween/ease.h"

namespace Tessel::UI {

void BaseButton::Awake() {
    image = Object().GetComponent<host::Image>();
    if (!image) host::Log::Error("ui", "button \"" + Object().Name() + "\" has no Image to take touches");
}

void BaseButton::OnDisable() {
    receiver_.Leave();
    Base::OnDisable();
}

void BaseButton::OnPointerClick(const host::PointerEventData&) {
    // By index: an action may bind further actions to this button.
    for (std::size_t i = 0; i < onClick.size(); ++i) onClick[i].Invoke();
}

void BaseButton::OnPointerDown(const host::PointerEventData&) {
    KillSequences(false);
}

void BaseButton::OnPointerUp(const host::PointerEventData&) {
    KillSequences(false);
}

void BaseButton::AnimateFadeShow(float time) {
    // Killing first keeps an older sequence from writing over the alpha of 0 that the fade starts
    // from.
    KillSequences(false);
    SetFade(0.0f);
    Sequence({Fade(1.0f, time).SetEase(host::Ease::InSine)});
}

void BaseButton::AnimateScaleShow(float time) {
    KillSequences(false);
    SetScale(0.0f);
    Sequence({Scale(1.0f, time).SetEase(host::Ease::OutBack)});
}

bool BaseButton::IsRaycaseTarget() const {
    return image && image->RaycastTarget();
}

void BaseButton::SetRaycastTarget(bool raycaseTarget) {
    if (image) image->SetRaycastTarget(raycaseTarget);
}

}  // namespace Tessel::UI
