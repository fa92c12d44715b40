// One cell of the skin store: the skin's picture and one of three states (worn: the equip label; owned:
// no label; locked: price, coin and lock). A click wears an owned skin, or buys and wears a locked one
// when the balance allows it.
#pragma once

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "game/skins/skin_info.h"
#include "game/ui/burst.h"
#include "host/core/fields_fwd.h"
#include "host/core/game_object.h"
#include "host/ui/image.h"
#include "host/ui/text_graphic.h"

namespace Quarro::UI {

class StoreButton : public Tessel::Core::Base {
  public:
    static constexpr const char* EquipKey = "Game/StoreEquip";
    static constexpr const char* PurchaseEvent = "ItemBuy ";  // the trailing space is part of the name
    static constexpr const char* PurchaseIndexParameter = "ItemIndex";
    // Between the coin and the price, canvas units: the same whatever the number of digits.
    static constexpr float CoinGap = 14.0f;

    host::Handle<host::TextGraphic> infoText;     // authored
    host::Handle<host::Image> skinImage;          // authored
    host::Handle<host::GameObject> lockImage;     // authored
    host::Handle<host::GameObject> coinImage;     // authored
    host::Handle<host::GameObject> selectedMark;  // authored, optional: shown on the worn skin's cell
    host::Handle<Burst> burst;  // authored, optional: the store's one burst, played over a cell just bought
    static constexpr const char* PopId = "pop";
    static constexpr const char* ShakeId = "shake";
    static constexpr float PopScale = 1.18f;
    static constexpr float PopTime = 0.45f;
    static constexpr float ShakeTime = 0.4f;
    static constexpr float ShakeDistance = 22.0f;  // canvas units
    SkinInfo skinInfo;

    void UpdateInfo(const SkinInfo& skin);
    void OnSelected();
    void OnUnlocked();
    void OnLocked();
    void OnSkinSelectChanged(int index);
    void OnClick();
    // The cell swells and springs back while the burst plays over it.
    void Celebrate();
    // The cell shakes from side to side and comes to rest where it stood.
    void Shake();

    static void Describe(host::Fields<StoreButton>& f);

  protected:
    // Only the cells on screen follow selection changes.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowMarkers(bool locked, bool selected);
    // The coin and the price side by side, centred as a pair where the label stands; with no coin the
    // label is centred alone.
    void PlaceLabel(bool withCoin);

    bool hasSkin_ = false;
    Tessel::Subscriptions<2> subscriptions_;
};

}  // namespace Quarro::UI
