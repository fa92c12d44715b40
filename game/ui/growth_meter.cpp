/*
 * Polls the hole increaser and mirrors it: progress sets the icon's scale, and the change to
 * increased plays a message once. The values last seen are kept between updates, so an unchanged
 * scale is not written again and a meter that stays full does not repeat its message.
 */
#include "game/ui/growth_meter.h"

#include <algorithm>

#include "host/core/game_object.h"

namespace Quarro::UI {

using host::Ease;
using Tessel::Core::Base;

float GrowthMeter::IconScaleAt(float progress) const {
    // Progress outside 0 to 1 stops at the nearer end; with ends of 0.6 and 1.0, a progress of 0.5
    // gives 0.8.
    const float p = std::clamp(progress, 0.0f, 1.0f);
    return emptyIconScale + (fullIconScale - emptyIconScale) * p;
}

void GrowthMeter::OnEnable() {
    const HoleIncreaser* meter = increaser.Get();
    // A meter already full on enabling counts as seen, so the message waits for the next time it
    // fills.
    wasFull_ = meter && meter->isIncreased;
    shownScale_ = -1.0f;
    if (Base* message = fullMessage.Get()) message->Object().SetActive(false);
}

void GrowthMeter::Update() {
    const HoleIncreaser* meter = increaser.Get();
    if (!meter) return;
    const float scale = IconScaleAt(meter->currentProgress);
    if (Base* i = icon.Get(); i && scale != shownScale_) {
        i->SetScale(scale);
        shownScale_ = scale;
    }
    if (meter->isIncreased && !wasFull_) ShowFullMessage();
    wasFull_ = meter->isIncreased;
}

void GrowthMeter::ShowFullMessage() {
    Base* m = fullMessage.Get();
    if (!m) return;
    m->Object().SetActive(true);
    m->KillSequences(false);
    m->SetScale(0.0f);
    m->SetFade(1.0f);
    m->Sequence({m->Scale(1.0f, MessageInTime).SetEase(Ease::OutBack)});
    const host::Handle<Base> message(m);
    // Runs beside the scale sequence, so its wait has to cover the growth as well as the hold.
    m->Sequence({m->Delay(MessageInTime + MessageHoldTime),
                 m->Fade(0.0f, MessageOutTime).SetEase(Ease::InSine), m->OnFinish([message] {
                     if (Base* b = message.Get()) b->Object().SetActive(false);
                 })});
}

void GrowthMeter::Describe(host::Fields<GrowthMeter>& f) {
    f.Add("increaser", &GrowthMeter::increaser)
        .Add("icon", &GrowthMeter::icon)
        .Add("fullMessage", &GrowthMeter::fullMessage)
        .Optional("emptyIconScale", &GrowthMeter::emptyIconScale)
        .Optional("fullIconScale", &GrowthMeter::fullIconScale);
}

}  // namespace Quarro::UI
