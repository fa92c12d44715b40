/*
 * Draws one store cell from a skin record and handles its click. UpdateInfo keeps the record and
 * asks SkinManager which look applies, so the cell holds no state of its own that could go stale.
 * Selection events run UpdateInfo again with the kept record, which is how a cell loses its worn
 * look when another skin is chosen. OnClick changes skins and coins through the managers and
 * leaves the redraw to those events.
 */
#include "game/ui/store_button.h"

#include <algorithm>
#include <string>

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/ui/base_button.h"
#include "game/flow/coin_manager.h"
#include "game/skins/skin_manager.h"
#include "game/ui/shake.h"
#include "host/platform/analytics.h"
#include "host/platform/localization.h"
#include "host/store/prefs.h"
#include "host/store/store_transaction.h"
#include "host/ui/rect_transform.h"

namespace Quarro::UI {

using Tessel::Bind;
using Tessel::Events;

void StoreButton::OnEnable() {
    subscriptions_.Add(Events::BallSkinSelected, Bind<&StoreButton::OnSkinSelectChanged>(this));
    subscriptions_.Add(Events::HoleSkinSelected, Bind<&StoreButton::OnSkinSelectChanged>(this));
}

void StoreButton::OnDisable() {
    subscriptions_.Clear();
    // A cell hidden mid-shake or mid-pop comes back where and as large as it stood.
    KillSequence(ShakeId, true);
    // Finishing the pop, not just stopping it, brings the scale to its last value, 1.
    KillSequence(PopId, true);
    Base::OnDisable();
}

void StoreButton::UpdateInfo(const SkinInfo& skin) {
    skinInfo = skin;
    hasSkin_ = true;
    if (host::Image* image = skinImage.Get()) image->SetSprite(skin.storeIcon);
    // Indices are unique across both kinds, so the worn skin of either kind marks the cell.
    if (skin.index == SkinManager::GetBallCurrentSkin().index ||
        skin.index == SkinManager::GetHoleCurrentSkin().index) {
        OnSelected();
    } else if (SkinManager::IsSkinUnlocked(skin.index)) {
        OnUnlocked();
    } else {
        OnLocked();
    }
}

// Leaves the scale alone, unlike the other two looks, so drawing a worn cell again does not write
// over its pop.
void StoreButton::OnSelected() {
    // Without a localization the raw key is shown instead of a translation.
    if (host::TextGraphic* text = infoText.Get())
        text->SetText(host::Localization::IsSet() ? host::Localization::Get().GetText(EquipKey) : EquipKey);
    ShowMarkers(false, true);
    PlaceLabel(false);
}

void StoreButton::OnUnlocked() {
    if (host::TextGraphic* text = infoText.Get()) text->SetText("");
    ShowMarkers(false, false);
    PlaceLabel(false);
    SetScale(1.0f);
}

void StoreButton::OnLocked() {
    if (host::TextGraphic* text = infoText.Get()) text->SetText(std::to_string(skinInfo.price));
    ShowMarkers(true, false);
    PlaceLabel(true);
    SetScale(1.0f);
}

void StoreButton::ShowMarkers(bool locked, bool selected) {
    if (host::GameObject* lock = lockImage.Get()) lock->SetActive(locked);
    if (host::GameObject* coin = coinImage.Get()) coin->SetActive(locked);
    if (host::GameObject* mark = selectedMark.Get()) mark->SetActive(selected);
}

void StoreButton::PlaceLabel(bool withCoin) {
    host::TextGraphic* text = infoText.Get();
    host::RectTransform* label = text ? text->GetRectTransform() : nullptr;
    if (!label) return;
    host::GameObject* coin = withCoin ? coinImage.Get() : nullptr;
    host::RectTransform* coinRect = coin ? coin->GetComponent<host::RectTransform>() : nullptr;
    if (!coinRect) {
        // Only x is centred; the authored height is kept, here and in the paired layout below.
        label->SetAnchoredPosition({0.0f, label->AnchoredPosition().y});
        return;
    }
    // The preferred width is scaled from the nominal font size to the drawn one: 80 at size 40,
    // drawn at 30, gives 60. The max keeps a font size of 0 from dividing by zero.
    const float textWidth = text->PreferredWidth() * static_cast<float>(text->DrawnFontSize()) /
                            static_cast<float>(std::max(text->FontSize(), 1));
    const float coinWidth = coinRect->Size().x;
    // The pair is centred on x = 0. With a coin 40 wide and a text of 60 the whole is 40 + 14 + 60
    // = 114, so left is -57, the coin's centre -37 and the label's centre 27.
    const float left = -0.5f * (coinWidth + CoinGap + textWidth);
    coinRect->SetAnchoredPosition({left + 0.5f * coinWidth, coinRect->AnchoredPosition().y});
    label->SetAnchoredPosition({left + coinWidth + CoinGap + 0.5f * textWidth, label->AnchoredPosition().y});
}

void StoreButton::OnSkinSelectChanged(int) {
    // Until the first UpdateInfo there is no skin to draw, so the event is ignored.
    if (hasSkin_) UpdateInfo(skinInfo);
}

void StoreButton::OnClick() {
    if (!hasSkin_) return;
    const int index = skinInfo.index;
    const int price = skinInfo.price;
    if (SkinManager::IsSkinUnlocked(index)) {
        SkinManager::SelectSkin(index);
        return;
    }
    // Checked before anything changes, so a refusal leaves both the skin and the balance as they
    // were.
    if (!CoinManager::IsCoinsEnough(price)) {
        Events::SkinUnlockFailed.Call();
        Shake();
        return;
    }
    {
        // The skin, the worn index and the balance of one purchase are saved together or not at all.
        host::StoreTransaction purchase(host::Prefs::Get());
        SkinManager::UnlockSkin(index);
        SkinManager::SelectSkin(index);
        CoinManager::DecreaseCoinsCount(price);
        purchase.Commit();
    }
    // Reached only on the buying path, after Commit; wearing an owned skin or being refused logs
    // nothing.
    host::Analytics::Get().LogEvent(PurchaseEvent, {{PurchaseIndexParameter, index}});
    Celebrate();
}

void StoreButton::Celebrate() {
    // The press animation writes the same scale; the pop takes over from it.
    if (auto* press = Object().GetComponent<Tessel::UI::BaseButton>()) press->KillSequences(false);
    // Stopped without finishing, since the next line sets the resting scale by hand and the new
    // pop starts from there.
    KillSequence(PopId, false);
    SetScale(1.0f);
    // The two parts share PopTime: 0.135 s up to 1.18 and 0.315 s back to 1.
    Sequence({Scale(PopScale, PopTime * 0.3f).SetEase(host::Ease::OutQuad),
              Scale(1.0f, PopTime * 0.7f).SetEase(host::Ease::OutBack)})
        .SetId(PopId);
    if (Burst* b = burst.Get()) {
        // One burst serves the whole store, so it is moved to this cell before playing. The
        // position is copied unconverted, so both must be placed in the same space.
        b->SetPositionX(GetPositionX());
        b->SetPositionY(GetPositionY());
        b->Play();
    }
}

void StoreButton::Shake() {
    // The qualifier is needed: inside the class the plain name finds this member, not the free
    // function.
    UI::Shake(*this, ShakeId, ShakeDistance, ShakeTime);
}

void StoreButton::Describe(host::Fields<StoreButton>& f) {
    f.Add("infoText", &StoreButton::infoText)
        .Add("skinImage", &StoreButton::skinImage)
        .Add("lockImage", &StoreButton::lockImage)
        .Add("coinImage", &StoreButton::coinImage)
        .Optional("selectedMark", &StoreButton::selectedMark)
        .Optional("burst", &StoreButton::burst)
        .Operation("OnClick", &StoreButton::OnClick);
}

}  // namespace Quarro::UI
