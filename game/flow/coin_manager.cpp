#include "game/flow/coin_manager.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/store/prefs.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void CoinManager::Awake() {
    reward = coinsReward;
    Events::LevelFinished + Bind<&CoinManager::OnLevelFinished>(this);
}

void CoinManager::OnDestroy() {
    Events::LevelFinished - Bind<&CoinManager::OnLevelFinished>(this);
}

int CoinManager::GetCoinsCount() {
    return host::Prefs::Get().GetInt(CoinKey, 0);
}

void CoinManager::ChangeCoinsCount(int coins) {
    host::Prefs::Get().SetInt(CoinKey, GetCoinsCount() + coins);
    Events::CoinCountChanged.Call();
}

void CoinManager::OnLevelFinished() {
    ChangeCoinsCount(reward);
}

}  // namespace Quarro
