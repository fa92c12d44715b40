/*
 * Shows and hides the title by events and restarts its two animations on every showing. Each click
 * operation raises the event of the screen asked for and then hides the title.
 */
#include "game/ui/start.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/core/fields.h"

namespace Quarro::UI {

using Tessel::Bind;
using Tessel::Events;

void Start::Subscribe() {
    subscriptions_.Add(Events::GamePostReset, Bind<&Start::Show>(this));
    // SettingsManager raises this event too as it starts hiding, so the title also returns from
    // there.
    subscriptions_.Add(Events::CloseStore, Bind<&Start::Show>(this));
    subscriptions_.Add(Events::GameStart, Bind<&Start::Hide>(this));
}

void Start::Unsubscribe() {
    subscriptions_.Clear();
}

void Start::OnStartShowing() {
    AnimateLogo();
    AnimateFinger();
}

void Start::AnimateLogo() {
    Tessel::Core::Base* target = logo.Get();
    if (!target) return;
    // Set before the move, because a repeated showing finds the logo where the last drop left it.
    target->SetPositionY(LogoFromY);
    target->Sequence({target->MoveY(LogoToY, LogoTime).SetEase(host::Ease::OutBack)});
}

void Start::AnimateFinger() {
    Tessel::Core::Base* target = finger.Get();
    if (!target) return;
    target->SetPositionX(FingerFromX);
    // Yoyo runs every second loop backwards: 1.3 s from -140 to 210, then 1.3 s back, without a
    // jump.
    target->Sequence({target->MoveX(FingerToX, FingerTime).SetEase(host::Ease::InOutQuad)})
        .SetLoops(-1, host::LoopType::Yoyo)
        .SetFrameRate(FingerFrameRate);
}

void Start::OnShowStore() {
    Events::ShowStore.Call();
    Hide();
}

void Start::OnShowSettings() {
    Events::ShowSettings.Call();
    Hide();
}

void Start::OnShowDaily() {
    Events::ShowDaily.Call();
    Hide();
}

void Start::Describe(host::Fields<Start>& f) {
    DescribeCanvasElement(f);
    f.Add("logo", &Start::logo);
    f.Add("finger", &Start::finger);
    f.Operation("OnShowStore", &Start::OnShowStore);
    f.Operation("OnShowSettings", &Start::OnShowSettings);
    f.Operation("OnShowDaily", &Start::OnShowDaily);
}

}  // namespace Quarro::UI
