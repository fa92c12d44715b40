/*
 * Presents a won level and shares a picture of it. Each showing fills the level and reward lines
 * from localized templates, sends the coins toward the balance and starts the line animations.
 * Sharing runs as a routine, because the capture has to wait for a frame drawn without the share
 * button. GameSucceed shows the screen and GamePreReset hides it.
 */
#include "game/ui/succeed.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/coin_manager.h"
#include "game/flow/levels_manager.h"
#include "game/ui/pulse.h"
#include "host/core/fields.h"
#include "host/core/random.h"
#include "host/platform/localization.h"
#include "host/platform/sharing.h"

namespace Quarro::UI {

using host::Ease;
using Tessel::Bind;
using Tessel::Events;
using Tessel::Core::Base;

void Succeed::Subscribe() {
    subscriptions_.Add(Events::GameSucceed, Bind<&Succeed::Show>(this));
    subscriptions_.Add(Events::GamePreReset, Bind<&Succeed::Hide>(this));
}

void Succeed::Unsubscribe() {
    subscriptions_.Clear();
}

std::string Succeed::FillNumber(std::string_view text, int number) {
    std::string out;
    FillNumber(text, number, out);
    return out;
}

// With "Level <#>!" and 12 it copies "Level ", adds "12", goes on after the mark, copies "!" and
// stops. A text without a mark is copied whole. `text` must not view `out`, which is cleared
// before the copying starts.
void Succeed::FillNumber(std::string_view text, int number, std::string& out) {
    // Room for any 32-bit int, at most 11 characters with the sign, so the result's error code is
    // not looked at.
    char buffer[16];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    const std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
    out.clear();
    for (std::size_t at = 0;;) {
        const std::size_t mark = text.find(NumberMark, at);
        // When no mark is left the count is huge, and substr cuts it to the rest of the text.
        out.append(text.substr(at, mark - at));
        if (mark == std::string_view::npos) break;
        out += digits;
        at = mark + NumberMark.size();
    }
}

void Succeed::OnStartShowing() {
    host::Localization& texts = host::Localization::Get();
    // Index 0 shows as level 1, and an index equal to IndexWrap starts again at 1.
    const int level = LevelsManager::Current().currentLevelIndex % LevelsManager::IndexWrap + 1;
    if (auto* line = passedLevel.Get()) {
        FillNumber(texts.GetText(WinKey), level, filled_);
        line->SetText(filled_);
    }
    if (auto* coins = earnedText.Get()) {
        FillNumber(texts.GetText(RewardKey), CoinManager::Current().reward, filled_);
        coins->SetText(filled_);
        FlyEarnedCoins(*coins);
    }
    AnimateLevelShow();
    AnimateTapToContinue();
}

void Succeed::FlyEarnedCoins(const TextHolder& line) {
    CoinCounter* counter = coinCounter.Get();
    const Base* icon = line.image.Get();
    const auto* from = icon ? icon->Object().GetComponent<host::RectTransform>() : nullptr;
    // Without a counter, an icon or its rect transform the coins do not fly; the earned line is
    // already filled by then.
    if (counter && from) counter->FlyIn(CoinManager::Current().reward, *from, CoinsFlyAfter);
}

void Succeed::AnimateLevelShow() {
    Base* b = passedLevel.Get();
    if (!b) return;
    // Every showing starts the drop from 200, not from where the last one ended.
    b->SetPositionY(200.0f);
    b->Sequence({b->MoveY(-380.0f, 0.4f).SetEase(Ease::OutBack)});
}

void Succeed::AnimateTapToContinue() {
    Base* b = tapToContinue.Get();
    if (!b) return;
    // Scale 0 keeps the line unseen during the delay, and full opacity undoes whatever a former
    // pulse left. The pulse starts after 0.5 + 0.4 = 0.9 s, fading out over 0.9 s and in over 0.6
    // s.
    b->SetScale(0.0f);
    b->SetFade(1.0f);
    b->Sequence({b->Delay(0.5f), b->Scale(1.0f, 0.4f).SetEase(Ease::OutBack),
                 PulseWhenReached(*b, {0.0f, 0.9f}, {1.0f, 0.6f})});
}

void Succeed::TakeScreenShotAndShare() {
    StartRoutine(CRCaptureScreenshot());
}

host::Routine Succeed::CRCaptureScreenshot() {
    // Hidden before the wait, so that the captured frame is drawn without the button.
    if (host::GameObject* button = screenShotButton.Get()) button->SetActive(false);
    co_await host::WaitForEndOfFrame{};
    host::Sharing& sharing = host::Sharing::Get();
    const auto path = sharing.SaveScreenshot(ScreenshotName);
    host::Localization& texts = host::Localization::Get();
    std::array<std::string, std::size(ShareMessageKeys)> messages;
    for (std::size_t i = 0; i < messages.size(); ++i) messages[i] = texts.GetText(ShareMessageKeys[i]);
    // The result indexes the array directly, so this relies on Range leaving out its upper bound.
    const int k = host::Random::Range(0, static_cast<int>(messages.size()));
    sharing.Share(path, messages[static_cast<std::size_t>(k)], "");
    // Only a picture that is really there is called saved.
    std::error_code error;
    // With the error code passed in, a failed file query counts as no file instead of throwing.
    if (Toast* toast = savedToast.Get();
        toast && !path.empty() && std::filesystem::is_regular_file(path, error))
        toast->Show();
}

void Succeed::OnDisable() {
    CanvasElement::OnDisable();
    // The routine never turns the button back on, so after a share it stays hidden until the
    // screen is disabled.
    if (host::GameObject* button = screenShotButton.Get()) button->SetActive(true);
}

void Succeed::Describe(host::Fields<Succeed>& f) {
    DescribeCanvasElement(f);
    f.Add("passedLevel", &Succeed::passedLevel);
    f.Add("earnedText", &Succeed::earnedText);
    f.Add("tapToContinue", &Succeed::tapToContinue);
    f.Add("screenShotButton", &Succeed::screenShotButton);
    f.Optional("coinCounter", &Succeed::coinCounter);
    f.Optional("savedToast", &Succeed::savedToast);
    f.Operation("TakeScreenShotAndShare", &Succeed::TakeScreenShotAndShare);
}

}  // namespace Quarro::UI
