/*
 * Plays a timed note: Show resets label and pill, then runs their fades side by side on the same
 * three times, 0.2 + 1.2 + 0.35 = 1.75 in all.
 */
#include "game/ui/toast.h"

#include "host/core/game_object.h"
#include "host/platform/localization.h"

namespace Quarro::UI {

using host::Ease;

void Toast::Show() {
    Tessel::UI::BaseText* text = label.Get();
    Object().SetActive(true);
    // Sequences of an earlier Show go first, since their end would switch the object off during
    // this one.
    KillSequences(false);
    SetFade(0.0f);
    SetScale(0.9f);
    if (text) {
        text->KillSequences(false);
        text->SetText(host::Localization::IsSet() ? host::Localization::Get().GetText(key) : key);
        text->SetFade(0.0f);
        text->Sequence({text->Fade(1.0f, InTime).SetEase(Ease::InSine), text->Delay(HoldTime),
                        text->Fade(0.0f, OutTime).SetEase(Ease::InSine)});
    }
    Sequence({Scale(1.0f, InTime).SetEase(Ease::OutBack)});
    // The callback runs later, so it holds a handle and checks it rather than keeping a bare
    // `this`.
    const host::Handle<Toast> self(this);
    Sequence({Fade(pillFade, InTime).SetEase(Ease::InSine), Delay(HoldTime),
              Fade(0.0f, OutTime).SetEase(Ease::InSine), OnFinish([self] {
                  // At rest the note takes no part in the frame.
                  if (Toast* t = self.Get()) t->Object().SetActive(false);
              })});
}

void Toast::OnDisable() {
    Base::OnDisable();
    Object().SetActive(false);
}

void Toast::Describe(host::Fields<Toast>& f) {
    f.Add("key", &Toast::key).Add("label", &Toast::label).Optional("pillFade", &Toast::pillFade);
}

}  // namespace Quarro::UI
