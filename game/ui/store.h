// The skin store: a ball tab and a hole tab of cells, one per skin of the catalogue, the coin balance
// and an info line that flashes "Not enough money!" or "Skin unlocked!". Opened from the start screen;
// closing it brings the start screen back.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "framework/events/subscriptions.h"
#include "framework/ui/base_text.h"
#include "framework/ui/canvas_element.h"
#include "game/skins/skin_info.h"
#include "game/ui/store_button.h"
#include "host/core/fields_fwd.h"
#include "host/ui/image.h"

namespace Quarro::UI {

class Store : public Tessel::UI::CanvasElement {
  public:
    static constexpr const char* NotEnoughMoneyText = "Not enough money!";
    static constexpr const char* SkinUnlockedText = "Skin unlocked!";
    static constexpr float FlashInTime = 0.2f;
    static constexpr float FlashOutTime = 1.5f;

    host::Handle<Tessel::UI::BaseText> coinsText;    // authored
    host::Handle<Tessel::UI::BaseText> textInfo;     // authored
    std::vector<host::Handle<StoreButton>> buttons;  // authored, at least as many as the longer list
    // Authored, optional: the two tab buttons' images, tinted to show which tab is open.
    host::Handle<host::Image> ballTab;
    host::Handle<host::Image> holeTab;
    host::Color openTabColor{1.0f, 0.55f, 0.18f, 1.0f};
    host::Color closedTabColor{0.55f, 0.56f, 0.68f, 1.0f};

    void Subscribe() override;
    void Unsubscribe() override;
    void OnStartShowing() override;
    void OnStartHiding() override;

    void OnCloseStore();
    void OnSelectBallSkins();
    void OnSelectHoleSkins();
    void SelectSkins(std::span<const SkinInfo> skins);
    void OnCoinCountChanged();
    void OnSkinUnlockFailed();
    void OnSkinUnlocked(int index);
    void UpdateInfoText(const std::string& text);

    static void Describe(host::Fields<Store>& f);

  private:
    void MarkTab(bool ballOpen);
    Tessel::Subscriptions<5> subscriptions_;
};

}  // namespace Quarro::UI
