// The title screen between attempts: the logo drops in and a finger hints at the drag gesture.
#pragma once

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/canvas_element.h"
#include "host/core/fields_fwd.h"

namespace Quarro::UI {

class Start : public Tessel::UI::CanvasElement {
  public:
    static constexpr float LogoFromY = 300.0f;
    static constexpr float LogoToY = -274.0f;
    static constexpr float LogoTime = 0.5f;
    static constexpr float FingerFromX = -140.0f;
    static constexpr float FingerToX = 210.0f;
    static constexpr float FingerTime = 1.3f;
    // Frames a second the endless hint needs to read as a smooth glide: the title rests in between.
    static constexpr int FingerFrameRate = 15;

    host::Handle<Tessel::Core::Base> logo;    // authored
    host::Handle<Tessel::Core::Base> finger;  // authored

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void AnimateLogo();
    void AnimateFinger();
    void OnShowStore();
    void OnShowSettings();
    void OnShowDaily();

    static void Describe(host::Fields<Start>& f);

  private:
    Tessel::Subscriptions<3> subscriptions_;
};

}  // namespace Quarro::UI
