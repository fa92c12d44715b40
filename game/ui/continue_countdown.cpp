/*
 * Turns the continue event into a countdown drawn on the ring. OnContinue restarts a tween from 1
 * to 0, and each step passes through Count, which switches dots off and moves the ring to the
 * ball's current place on screen. When the tween ends, the ring fades on a sequence of its own and
 * is then deactivated. Enabling and disabling both put the ring away, so it shows only after an
 * event.
 */
#include "game/ui/continue_countdown.h"

#include <algorithm>
#include <cmath>

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/ball/player.h"
#include "host/core/screen.h"
#include "host/render/camera.h"
#include "host/tween/tweens.h"
#include "host/ui/rect_transform.h"

namespace Quarro::UI {

using Tessel::Bind;
using Tessel::Events;
using Tessel::Core::Base;

int ContinueCountdown::DotsLeft(float left, int dots) {
    // Rounding up keeps a dot standing until its whole share has passed: with 12 dots, 0.51 gives
    // 7 and 0.5 gives 6. The small subtraction stops a float error just above a whole number from
    // holding one dot too long.
    return std::clamp(static_cast<int>(std::ceil(left * static_cast<float>(dots) - 1e-4f)), 0, dots);
}

void ContinueCountdown::OnEnable() {
    subscriptions_.Add(Events::OnContinue, Bind<&ContinueCountdown::OnContinue>(this));
    if (Base* r = ring.Get()) r->Object().SetActive(false);
}

void ContinueCountdown::OnDisable() {
    subscriptions_.Clear();
    if (Base* r = ring.Get()) r->Object().SetActive(false);
    Base::OnDisable();
}

void ContinueCountdown::OnContinue() {
    Base* r = ring.Get();
    if (!r) return;
    KillSequences(false);
    r->Object().SetActive(true);
    r->SetFade(1.0f);
    // Fills and places the ring right away, so it does not appear with the dots or position of the
    // last countdown.
    Count(1.0f);
    const host::Handle<ContinueCountdown> self(this);
    // Measured in game time like the ball's wait, so that the last dot goes as the ball sets off.
    Sequence({host::Tweens::Value(1.0f, 0.0f, duration,
                                  [self](float left) {
                                      if (ContinueCountdown* c = self.Get()) c->Count(left);
                                  }),
              OnFinish([self] {
                  ContinueCountdown* c = self.Get();
                  Base* r = c ? c->ring.Get() : nullptr;
                  if (!r) return;
                  // The fade belongs to the ring, so its callback holds a handle to the ring and
                  // does not depend on this component.
                  const host::Handle<Base> fading(r);
                  r->Sequence({r->Fade(0.0f, FadeTime), r->OnFinish([fading] {
                                   if (Base* b = fading.Get()) b->Object().SetActive(false);
                               })});
              })})
        .SetIgnoreTimeScale(false);
}

void ContinueCountdown::Count(float left) {
    const int standing = DotsLeft(left, static_cast<int>(dots.size()));
    for (std::size_t k = 0; k < dots.size(); ++k) {
        // Dots go out from the front of the list: with 12 dots and 9 standing, indices 0 to 2 are
        // off.
        if (host::Image* dot = dots[k].Get())
            dot->Object().SetActive(static_cast<int>(k) >= static_cast<int>(dots.size()) - standing);
    }
    PlaceOverBall();
}

void ContinueCountdown::PlaceOverBall() {
    Player* ball = Player::GetInstance();
    const host::Camera* camera = host::Camera::Main();
    Base* r = ring.Get();
    const host::RectTransform* parent =
        r && r->GetTransform().Parent()
            ? r->GetTransform().Parent()->Object().GetComponent<host::RectTransform>()
            : nullptr;
    if (!ball || !camera || !parent) return;
    const host::Vec3 screen = camera->WorldToScreenPoint(ball->GetPosition());
    // A point behind the camera has no usable screen position, so the ring stays where it was.
    if (screen.z <= 0.0f) return;
    const host::RectTransform::Space space = parent->Placement();
    // Camera points count y from the bottom of the screen; subtracting from the height makes it
    // count from the top before the parent's origin is taken off.
    const host::Vec2 pixel(screen.x, static_cast<float>(host::Screen::Height()) - screen.y);
    const host::Vec2 local = (pixel - space.origin) / glm::max(glm::abs(space.scale), host::Vec2(1e-6f));
    const host::Vec2 at = local - space.local.Center();
    r->SetPositionX(at.x);
    r->SetPositionY(at.y);
}

void ContinueCountdown::Describe(host::Fields<ContinueCountdown>& f) {
    f.Add("ring", &ContinueCountdown::ring)
        .Add("dots", &ContinueCountdown::dots)
        .Optional("duration", &ContinueCountdown::duration);
}

}  // namespace Quarro::UI
