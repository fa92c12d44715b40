/*
 * Fills a fixed set of authored cells with the skins of the chosen tab and reports the outcome of
 * purchases. The buying itself happens in the cells: this screen hears of it through events, which
 * refresh the balance and flash the info line. Both tabs share the same cells, so changing tab
 * rewrites them in place. Hiding raises CloseStore, on which the start screen returns.
 */
#include "game/ui/store.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/coin_manager.h"
#include "game/skins/skin_manager.h"
#include "host/core/game_object.h"

namespace Quarro::UI {

using host::Ease;
using Tessel::Bind;
using Tessel::Events;

void Store::Subscribe() {
    subscriptions_.Add(Events::ShowStore, Bind<&Store::Show>(this));
    subscriptions_.Add(Events::CoinCountChanged, Bind<&Store::OnCoinCountChanged>(this));
    subscriptions_.Add(Events::SkinUnlockFailed, Bind<&Store::OnSkinUnlockFailed>(this));
    subscriptions_.Add(Events::BallSkinUnlocked, Bind<&Store::OnSkinUnlocked>(this));
    subscriptions_.Add(Events::HoleSkinUnlocked, Bind<&Store::OnSkinUnlocked>(this));
}

void Store::Unsubscribe() {
    subscriptions_.Clear();
}

void Store::OnStartShowing() {
    if (auto* coins = coinsText.Get()) coins->SetText(CoinManager::GetCoinsCount());
    // The info line stays invisible until an unlock succeeds or fails.
    if (auto* info = textInfo.Get()) info->SetFade(0.0f);
    // Every opening starts on the ball tab, whichever was open last. This is the tab's own
    // operation, so opening also requests a click sound.
    OnSelectBallSkins();
}

void Store::OnStartHiding() {
    Events::CloseStore.Call();
}

void Store::OnCloseStore() {
    Hide();
}

void Store::OnSelectBallSkins() {
    Events::RequestClickSound.Call();
    MarkTab(true);
    SelectSkins(SkinManager::GetBallSkins());
}

void Store::OnSelectHoleSkins() {
    Events::RequestClickSound.Call();
    MarkTab(false);
    SelectSkins(SkinManager::GetHoleSkins());
}

// Pairs skins and cells by position. With 9 skins and 12 cells, cells 0 to 8 are filled and 9 to
// 11 switched off; with 14 skins the last two get no cell and the second loop does not run.
void Store::SelectSkins(std::span<const SkinInfo> skins) {
    for (std::size_t j = 0; j < skins.size() && j < buttons.size(); ++j) {
        StoreButton* cell = buttons[j].Get();
        if (!cell) continue;
        // The cell may have been switched off by a shorter list on the other tab.
        cell->Object().SetActive(true);
        cell->UpdateInfo(skins[j]);
    }
    for (std::size_t j = skins.size(); j < buttons.size(); ++j) {
        if (StoreButton* cell = buttons[j].Get()) cell->Object().SetActive(false);
    }
}

void Store::OnCoinCountChanged() {
    if (auto* coins = coinsText.Get()) coins->SetText(CoinManager::GetCoinsCount());
}

void Store::OnSkinUnlockFailed() {
    UpdateInfoText(NotEnoughMoneyText);
}

// Ball and hole unlocks both arrive here, and the index is not needed because the message is the
// same for each.
void Store::OnSkinUnlocked(int) {
    UpdateInfoText(SkinUnlockedText);
}

void Store::UpdateInfoText(const std::string& text) {
    Tessel::UI::BaseText* info = textInfo.Get();
    if (!info) return;
    info->SetText(text);
    // Stops a flash still running from an earlier message, so that two sequences do not drive the
    // opacity at once. The new one then starts from 0, rises in 0.2 s and fades over 1.5 s.
    info->KillSequences(false);
    info->SetFade(0.0f);
    info->Sequence({info->Fade(1.0f, FlashInTime).SetEase(Ease::InSine),
                    info->Fade(0.0f, FlashOutTime).SetEase(Ease::InSine)});
}

// The tab images are optional, so each is tinted on its own and a missing one leaves the other
// working.
void Store::MarkTab(bool ballOpen) {
    if (host::Image* tab = ballTab.Get()) tab->SetColor(ballOpen ? openTabColor : closedTabColor);
    if (host::Image* tab = holeTab.Get()) tab->SetColor(ballOpen ? closedTabColor : openTabColor);
}

void Store::Describe(host::Fields<Store>& f) {
    DescribeCanvasElement(f);
    f.Add("coinsText", &Store::coinsText)
        .Add("textInfo", &Store::textInfo)
        .Add("buttons", &Store::buttons)
        .Optional("ballTab", &Store::ballTab)
        .Optional("holeTab", &Store::holeTab)
        .Optional("openTabColor", &Store::openTabColor)
        .Optional("closedTabColor", &Store::closedTabColor)
        .Operation("OnCloseStore", &Store::OnCloseStore)
        .Operation("OnSelectBallSkins", &Store::OnSelectBallSkins)
        .Operation("OnSelectHoleSkins", &Store::OnSelectHoleSkins);
}

}  // namespace Quarro::UI
