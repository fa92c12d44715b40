// The coin balance (read from the store on every use) and the fixed reward per completed level.
#pragma once

#include <string>

#include "framework/events/subscriptions.h"
#include "host/core/component.h"
#include "host/core/fields_fwd.h"

namespace Quarro {

class CoinManager : public host::Component {
  public:
    static constexpr const char* CoinKey = "Coins";

    int coinsReward = 100;  // authored

    // The current engine's reward, as its CoinManager was authored.
    struct State {
        int reward = 100;
    };
    static State& Current();

    static int GetLevelReward() { return Current().reward; }
    static int GetCoinsCount();
    static bool IsCoinsEnough(int coins) { return GetCoinsCount() >= coins; }
    // Saturates at the limits of int instead of overflowing.
    static void ChangeCoinsCount(int coins);
    static void IncreaseCoinsCount(int coins) { ChangeCoinsCount(coins); }
    static void DecreaseCoinsCount(int coins) { ChangeCoinsCount(-coins); }

    void OnLevelFinished();

    static void Describe(host::Fields<CoinManager>& f);

  protected:
    void Awake() override;

  private:
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro
