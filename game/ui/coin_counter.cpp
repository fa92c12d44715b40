/*
 * Keeps the drawn number and the real balance apart while coins are in the air. A balance event
 * either sets the number at once or, when a source is set and the balance rose, hands the gain to
 * FlyIn. That method lowers the number to a starting value, sends pooled coins along curves and
 * gives each one the total to show when it lands. The landing callbacks then raise shown_ step by
 * step until it meets landing_, the balance already accounted for.
 */
#include "game/ui/coin_counter.h"

#include <algorithm>
#include <string>

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/coin_manager.h"
#include "game/ui/shake.h"
#include "host/core/game_object.h"
#include "host/tween/tweens.h"
#include "host/ui/text_graphic.h"

namespace Quarro::UI {

using host::Ease;
using host::Vec2;
using Tessel::Bind;
using Tessel::Events;
using Tessel::Core::Base;

namespace {

// A point of the quadratic curve from `a` through the pull of `control` to `b`.
Vec2 Arc(Vec2 a, Vec2 control, Vec2 b, float t) {
    const float u = 1.0f - t;
    return u * u * a + 2.0f * u * t * control + t * t * b;
}

}  // namespace

void CoinCounter::OnEnable() {
    subscriptions_.Add(Events::CoinCountChanged, Bind<&CoinCounter::OnCoinCountChanged>(this));
    subscriptions_.Add(Events::SkinUnlockFailed, Bind<&CoinCounter::Shake>(this));
    // Taken before any event arrives, so the first change is measured against the balance on
    // screen and not against an older one.
    landing_ = CoinManager::GetCoinsCount();
    Show(landing_);
    for (const auto& coin : coins) {
        if (Base* c = coin.Get()) c->Object().SetActive(false);
    }
}

void CoinCounter::OnDisable() {
    subscriptions_.Clear();
    KillSequence(ShakeId, true);  // hidden mid-shake, it comes back where it stood
    Base::OnDisable();
}

void CoinCounter::OnCoinCountChanged() {
    const int balance = CoinManager::GetCoinsCount();
    const host::RectTransform* from = source.Get();
    // Only the part not yet accounted for flies: with landing_ at 100 and a balance of 130, 30 are
    // sent.
    if (from && balance > landing_) {
        FlyIn(balance - landing_, *from);
        return;
    }
    // Spent, or no place to fly from: the number follows at once.
    landing_ = balance;
    Show(balance);
}

void CoinCounter::Show(int value) {
    // Recorded even when no text component is found, because FlyIn and the landing callbacks
    // calculate from it.
    shown_ = value;
    // Through the text component itself: the counter is enabled before its children are created.
    Tessel::UI::BaseText* amount = amountText.Get();
    if (auto* text = amount ? amount->Object().GetComponent<host::TextGraphic>() : nullptr)
        text->SetText(std::to_string(value));
}

void CoinCounter::FlyIn(int amount, const host::RectTransform& from, float delay) {
    // If the number already reads 130 and 30 are to fly, it drops back to 100. If it reads 110
    // with coins in the air and a gain of 20 makes the balance 150, it stays at 110 and the new
    // coins carry all 40.
    const int balance = CoinManager::GetCoinsCount();
    // Coins still in the air keep the number where it is; the new ones add to what is on its way.
    const int start = std::min(shown_, balance - amount);
    landing_ = balance;
    Show(start);
    // One coin per unit at most, limited by the pool. The inner max keeps a negative difference
    // from turning into a huge unsigned count.
    const int count = static_cast<int>(
        std::min<std::size_t>(coins.size(), static_cast<std::size_t>(std::max(balance - start, 0))));
    if (count == 0) {
        Show(balance);
        return;
    }
    const Vec2 begin = OffsetOf(from);
    Base* mark = icon.Get();
    const Vec2 end = mark ? Vec2(mark->GetPositionX(), mark->GetPositionY()) : Vec2(0.0f);
    for (int k = 0; k < count; ++k) {
        Base* coin = coins[static_cast<std::size_t>(k)].Get();
        if (!coin) continue;
        // A coin still flying is taken over. Its share is not lost, since the new totals count
        // from the number now shown.
        coin->KillSequences(false);
        coin->Object().SetActive(true);
        // Each coin leaves a little apart from the others and bends its own way toward the counter.
        const float spread = (static_cast<float>(k % 3) - 1.0f) * 60.0f;
        const Vec2 from0 = begin + Vec2(spread, (k % 2 == 0 ? 1.0f : -1.0f) * 24.0f);
        // The pull lies 180 units past the larger y of the two ends, which bows the path, and a
        // fifth of the way along x, plus the coin's own spread.
        const Vec2 control =
            Vec2(from0.x + (end.x - from0.x) * 0.2f + spread, std::max(from0.y, end.y) + 180.0f);
        coin->SetPositionX(from0.x);
        coin->SetPositionY(from0.y);
        coin->SetScale(0.0f);
        // The running total after this coin: from 100 to 130 with 4 coins it gives 107, 115, 122
        // and 130. Multiplying before dividing makes the last coin hit the balance exactly, and
        // the wide type keeps the product from overflowing.
        const int lands = start + static_cast<int>(static_cast<long long>(balance - start) * (k + 1) / count);
        const host::Handle<Base> flying(coin);
        host::TweenHandle flight =
            host::Tweens::Value(0.0f, 1.0f, FlightTime, [flying, from0, control, end](float t) {
                if (Base* c = flying.Get()) {
                    const Vec2 at = Arc(from0, control, end, t);
                    c->SetPositionX(at.x);
                    c->SetPositionY(at.y);
                    // Grows from nothing during the first fifth of the flight while shrinking
                    // steadily to 0.65 at the end.
                    c->SetScale(std::min(1.0f, t * 5.0f) * (1.0f - 0.35f * t));
                }
            });
        flight.SetEase(Ease::InOutSine);
        const host::Handle<CoinCounter> self(this);
        coin->Sequence({coin->Delay(delay + CoinSpacing * static_cast<float>(k)), flight,
                        coin->OnFinish([self, flying, lands] {
                            if (Base* c = flying.Get()) c->Object().SetActive(false);
                            CoinCounter* counter = self.Get();
                            if (!counter) return;
                            // The upper limit keeps a coin sent before a purchase from showing
                            // more than the balance left; the lower one keeps a late coin from
                            // turning the number back.
                            counter->Show(std::max(counter->shown_, std::min(lands, counter->landing_)));
                            if (Base* i = counter->icon.Get()) {
                                i->KillSequences(false);
                                i->SetScale(LandPunch);
                                i->Sequence({i->Scale(1.0f, 0.2f).SetEase(Ease::OutQuad)});
                            }
                        })});
    }
}

void CoinCounter::Shake() {
    UI::Shake(*this, ShakeId, ShakeDistance, ShakeTime);
}

host::RectTransform* CoinCounter::OwnRect() {
    return Object().GetComponent<host::RectTransform>();
}

Vec2 CoinCounter::OffsetOf(const host::RectTransform& from) {
    const host::RectTransform* own = OwnRect();
    if (!own) return Vec2(0.0f);
    const host::RectTransform::Space space = own->Placement();
    // The floor keeps the division finite when the counter is scaled to zero.
    const Vec2 scale = glm::max(glm::abs(space.scale), Vec2(1e-6f));
    return (from.ScreenRect().Center() - space.origin) / scale - space.local.Center();
}

void CoinCounter::Describe(host::Fields<CoinCounter>& f) {
    f.Add("amountText", &CoinCounter::amountText)
        .Add("icon", &CoinCounter::icon)
        .Add("coins", &CoinCounter::coins)
        .Optional("source", &CoinCounter::source);
}

}  // namespace Quarro::UI
