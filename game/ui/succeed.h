// The success screen: the level-passed line drops in, the earned coins show beside their icon, a
// tap-to-continue line pops in and pulses, and a share button captures the screen for the share sheet.
#pragma once

#include <string>
#include <string_view>

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/base_text.h"
#include "framework/ui/canvas_element.h"
#include "game/ui/coin_counter.h"
#include "game/ui/text_holder.h"
#include "game/ui/toast.h"
#include "host/core/fields_fwd.h"
#include "host/core/routine.h"

namespace Quarro::UI {

class Succeed : public Tessel::UI::CanvasElement {
  public:
    static constexpr const char* WinKey = "Game/Win";
    static constexpr const char* RewardKey = "Game/WinReward";
    static constexpr const char* ShareMessageKeys[] = {"Share_Msg1", "Share_Msg2", "Share_Msg3"};
    static constexpr const char* ScreenshotName = "screenshot";
    static constexpr std::string_view NumberMark = "<#>";

    host::Handle<Tessel::UI::BaseText> passedLevel;   // authored
    host::Handle<TextHolder> earnedText;              // authored
    host::Handle<Tessel::Core::Base> tapToContinue;   // authored
    host::Handle<host::GameObject> screenShotButton;  // authored
    // Authored, optional: the balance the earned coins fly into, and the note that the picture was saved.
    host::Handle<CoinCounter> coinCounter;
    host::Handle<Toast> savedToast;
    static constexpr float CoinsFlyAfter = 0.45f;  // seconds: once the earned line stands

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;

    void AnimateLevelShow();
    // The reward's coins leave the earned line's icon for the balance.
    void FlyEarnedCoins(const TextHolder& line);
    void AnimateTapToContinue();
    void TakeScreenShotAndShare();
    host::Routine CRCaptureScreenshot();

    // `text` with every "<#>" replaced by the decimal `number`.
    static std::string FillNumber(std::string_view text, int number);
    // The same into `out` (replacing what it held), so that a warm buffer allocates nothing.
    static void FillNumber(std::string_view text, int number, std::string& out);

    static void Describe(host::Fields<Succeed>& f);

  protected:
    void OnDisable() override;

  private:
    Tessel::Subscriptions<2> subscriptions_;
    std::string filled_;  // the last filled-in line, kept for its room
};

}  // namespace Quarro::UI
