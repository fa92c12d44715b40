/*
 * Runs the failure screen from two events: GameFailed shows it and GamePreReset hides it. Each
 * showing first makes the three elements transparent, then starts their animations independently
 * with growing delays, so a missing element holds up none of the others. Continue takes a
 * different way out, sending its own event and deactivating the screen.
 */
#include "game/ui/fail.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/ui/pulse.h"
#include "host/core/fields.h"

namespace Quarro::UI {

using host::Ease;
using Tessel::Bind;
using Tessel::Events;
using Tessel::Core::Base;

void Fail::Subscribe() {
    subscriptions_.Add(Events::GamePreReset, Bind<&Fail::Hide>(this));
    subscriptions_.Add(Events::GameFailed, Bind<&Fail::Show>(this));
}

void Fail::Unsubscribe() {
    subscriptions_.Clear();
}

void Fail::OnStartShowing() {
    if (host::GameObject* button = freeContinueButton.Get()) button->SetActive(true);
    // Needed because two of the animations start with a wait, during which the element would
    // otherwise stand at the opacity left by the last showing.
    for (const auto& element : {background, crashedText, tapToRestartText}) {
        if (Base* b = element.Get()) b->SetFade(0.0f);
    }
    AnimateBackground();
    AnimateCrashedText();
    AnimateTapToRestartText();
}

void Fail::AnimateBackground() {
    Base* b = background.Get();
    if (!b) return;
    b->Sequence({b->Fade(BackgroundFade, 0.2f).SetEase(Ease::InSine)});
}

void Fail::AnimateCrashedText() {
    Base* b = crashedText.Get();
    if (!b) return;
    b->Sequence({b->Delay(0.1f), b->Fade(1.0f, 0.2f).SetEase(Ease::InSine)});
}

void Fail::AnimateTapToRestartText() {
    Base* b = tapToRestartText.Get();
    if (!b) return;
    // The crash text is fully in after 0.3 seconds, so this line stays unseen for another 0.4.
    b->Sequence({b->Delay(0.7f), PulseWhenReached(*b, {1.0f, 0.4f}, {0.0f, 0.6f})});
}

void Fail::Continue() {
    Events::OnContinue.Call();
    Deactivate();
}

void Fail::Describe(host::Fields<Fail>& f) {
    DescribeCanvasElement(f);
    f.Add("background", &Fail::background);
    f.Add("crashedText", &Fail::crashedText);
    f.Add("tapToRestartText", &Fail::tapToRestartText);
    f.Add("freeContinueButton", &Fail::freeContinueButton);
    f.Operation("Continue", &Fail::Continue);
}

}  // namespace Quarro::UI
