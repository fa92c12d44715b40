#include "game/flow/coin_manager.h"

#include <limits>

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/core/engine.h"
#include "host/core/fields.h"
#include "host/store/prefs.h"

namespace Quarro {

void CoinManager::Describe(host::Fields<CoinManager>& f) {
    f.Optional("coinsReward", &CoinManager::coinsReward).Check([](CoinManager& c, host::LoadContext& ctx) {
        // A negative reward would take coins for a completed level.
        if (c.coinsReward >= 0) return;
        host::FieldScope scope(ctx, "coinsReward");
        ctx.Fail("a level reward cannot be negative, got " + std::to_string(c.coinsReward));
    });
}

using Tessel::Bind;
using Tessel::Events;

CoinManager::State& CoinManager::Current() {
    return host::Engine::Current().State<State>();
}

void CoinManager::Awake() {
    Current().reward = coinsReward;
    subscriptions_.Add(Events::LevelFinished, Bind<&CoinManager::OnLevelFinished>(this));
}

int CoinManager::GetCoinsCount() {
    return host::Prefs::Get().GetInt(CoinKey, 0);
}

void CoinManager::ChangeCoinsCount(int coins) {
    // At the limits of the integer range the balance stays at the limit rather than wrapping around.
    int balance = 0;
    if (__builtin_add_overflow(GetCoinsCount(), coins, &balance)) {
        balance = coins > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    host::Prefs::Get().SetInt(CoinKey, balance);
    Events::CoinCountChanged.Call();
}

void CoinManager::OnLevelFinished() {
    ChangeCoinsCount(Current().reward);
}

}  // namespace Quarro
