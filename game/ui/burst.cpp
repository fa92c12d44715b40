/*
 * Restarts the whole unlock effect from its first frame at each Play. The glow and each spark drop
 * their running tweens and get their start pose before several sequences run side by side on them.
 * One more sequence on the burst itself waits Time seconds and then deactivates the object, so no
 * part needs a finish step of its own.
 */
#include "game/ui/burst.h"

#include <cmath>
#include <numbers>

#include "host/core/game_object.h"

namespace Quarro::UI {

using host::Ease;
using Tessel::Core::Base;

void Burst::Play() {
    Object().SetActive(true);
    KillSequences(false);
    if (Base* g = glow.Get()) {
        g->KillSequences(false);
        g->SetScale(0.3f);
        g->SetFade(1.0f);
        g->Sequence({g->Scale(1.6f, Time).SetEase(Ease::OutCubic)});
        g->Sequence({g->Delay(Time * 0.25f), g->Fade(0.0f, Time * 0.75f).SetEase(Ease::InSine)});
    }
    const float n = static_cast<float>(sparks.size());
    for (std::size_t k = 0; k < sparks.size(); ++k) {
        Base* s = sparks[k].Get();
        if (!s) continue;
        // The quarter step turns the ring off the axes: with 8 sparks the first leaves at 11.25
        // degrees and the rest follow 45 degrees apart.
        const float angle = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(k) + 0.25f) / n;
        // Every other spark flies a little shorter, so the ring does not read as a wheel.
        const float reach = distance * (k % 2 == 0 ? 1.0f : 0.72f);
        s->KillSequences(false);
        s->SetPositionX(0.0f);
        s->SetPositionY(0.0f);
        s->SetScale(0.4f);
        s->SetFade(1.0f);
        s->Sequence({s->MoveX(reach * std::cos(angle), Time).SetEase(Ease::OutCubic)});
        s->Sequence({s->MoveY(reach * std::sin(angle), Time).SetEase(Ease::OutCubic)});
        s->Sequence({s->Scale(1.0f, Time * 0.3f).SetEase(Ease::OutBack), s->Scale(0.5f, Time * 0.7f)});
        // The wait of 0.4 and the fade of 0.6 add up to Time, so the spark is gone just as the
        // object switches off.
        s->Sequence({s->Delay(Time * 0.4f), s->Fade(0.0f, Time * 0.6f).SetEase(Ease::InQuad)});
    }
    const host::Handle<Burst> self(this);
    Sequence({Delay(Time), OnFinish([self] {
                  if (Burst* b = self.Get()) b->Object().SetActive(false);
              })});
}

void Burst::OnDisable() {
    Base::OnDisable();
    Object().SetActive(false);
}

void Burst::Describe(host::Fields<Burst>& f) {
    f.Add("glow", &Burst::glow).Add("sparks", &Burst::sparks).Optional("distance", &Burst::distance);
}

}  // namespace Quarro::UI
