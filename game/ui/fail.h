// The failure screen: the scene dims, the crash message fades in, a tap-to-restart line pulses, and a
// continue button resumes the same attempt.
#pragma once

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"
#include "host/core/fields_fwd.h"

namespace Quarro::UI {

class Fail : public Tessel::UI::CanvasElement {
  public:
    static constexpr float BackgroundFade = 106.0f / 255.0f;

    host::Handle<Tessel::Core::Base> background;        // authored: full-screen dimming
    host::Handle<Tessel::Core::Base> crashedText;       // authored
    host::Handle<Tessel::Core::Base> tapToRestartText;  // authored
    host::Handle<host::GameObject> freeContinueButton;  // authored

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void AnimateBackground();
    void AnimateCrashedText();
    void AnimateTapToRestartText();
    // Resumes the attempt: the screen goes at once, with no hide phase.
    void Continue();

    static void Describe(host::Fields<Fail>& f);

  private:
    Tessel::Subscriptions<2> subscriptions_;
};

}  // namespace Quarro::UI
