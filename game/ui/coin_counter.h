// The coin balance in a small pill: the same counter on the title, the result, the daily and the store
// screens. Earned coins fly into it from where they were won, and the number counts up as they land;
// a refused purchase shakes it.
#pragma once

#include <vector>

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "framework/ui/base_text.h"
#include "host/core/fields.h"
#include "host/ui/rect_transform.h"

namespace Quarro::UI {

class CoinCounter : public Tessel::Core::Base {
  public:
    static constexpr float FlightTime = 0.45f;   // one coin from its source to the counter
    static constexpr float CoinSpacing = 0.05f;  // between two coins setting off
    static constexpr float LandPunch = 1.18f;    // the icon's scale as a coin lands
    static constexpr const char* ShakeId = "shake";
    static constexpr float ShakeTime = 0.4f;
    static constexpr float ShakeDistance = 16.0f;  // canvas units

    host::Handle<Tessel::UI::BaseText> amountText;        // authored
    host::Handle<Tessel::Core::Base> icon;                // authored: the coin, punched as coins land
    std::vector<host::Handle<Tessel::Core::Base>> coins;  // authored: the flying coins, inactive at rest
    // Authored, optional: where coins won while this counter is shown come from (the daily claim).
    host::Handle<host::RectTransform> source;

    // The number shown: the balance, or less while coins are still on their way.
    int Shown() const { return shown_; }
    // `amount` of the balance is still to arrive from `from`: the number drops back by it and counts up
    // as the coins land, starting after `delay` seconds.
    void FlyIn(int amount, const host::RectTransform& from, float delay = 0.0f);
    void Shake();

    static void Describe(host::Fields<CoinCounter>& f);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnCoinCountChanged();
    void Show(int value);
    // `from`'s centre in this counter's own units, relative to its pivot.
    host::Vec2 OffsetOf(const host::RectTransform& from);
    host::RectTransform* OwnRect();

    int shown_ = 0;
    int landing_ = 0;  // the balance the coins in flight add up to
    Tessel::Subscriptions<2> subscriptions_;
};

}  // namespace Quarro::UI
