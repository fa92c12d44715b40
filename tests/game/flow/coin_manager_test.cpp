// The coin balance in the store, its change event, and the reward paid once per completed level.
#include <gtest/gtest.h>

#include <limits>

#include "game/ball/player.h"
#include "world_fixture.h"

namespace gametest {
namespace {

using Quarro::CoinManager;
using Tessel::Bind;
using Tessel::Events;

// Reads the balance whenever CoinCountChanged is called.
class BalanceWatcher : public host::Component {
  public:
    // Holds one balance per event, read inside the handler. If the store were written after the
    // event was raised, the previous balance would show up here.
    std::vector<int> seen;

  protected:
    // Events outlive the component, so each subscription made here is removed in OnDestroy with
    // the same Bind expression; otherwise the event would keep a handler for a destroyed object.
    void Awake() override { Events::CoinCountChanged + Bind<&BalanceWatcher::OnChanged>(this); }
    void OnDestroy() override { Events::CoinCountChanged - Bind<&BalanceWatcher::OnChanged>(this); }

  private:
    void OnChanged() { seen.push_back(CoinManager::GetCoinsCount()); }
};

class CoinsTest : public WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The callback fills in the authored reward while the component is being spawned, because
        // the manager takes the value at creation; setting coinsReward after Spawn would come too
        // late.
        coins = &Spawn<CoinManager>("CoinManager", [](CoinManager& c) { c.coinsReward = 250; });
        watcher = &Spawn<BalanceWatcher>("Watcher");
    }
    CoinManager* coins = nullptr;
    BalanceWatcher* watcher = nullptr;
};

TEST_F(CoinsTest, EveryChangeIsStoredBeforeItsEventAndNothingIsHeldInMemory) {
    // Reading a missing balance gives 0 and must not create the key, which is why the read comes
    // before the HasKey check.
    EXPECT_EQ(CoinManager::GetCoinsCount(), 0);
    EXPECT_FALSE(store->HasKey("Coins"));

    CoinManager::ChangeCoinsCount(0);  // still written, still announced
    EXPECT_TRUE(store->HasKey("Coins"));
    CoinManager::IncreaseCoinsCount(30);
    // 30 - 50 leaves -20: spending has no floor at zero, and a caller that must not overspend has
    // to ask IsCoinsEnough first.
    CoinManager::DecreaseCoinsCount(50);
    EXPECT_EQ(watcher->seen, (std::vector<int>{0, 30, -20}));
    EXPECT_EQ(store->GetInt("Coins"), -20);

    // This write bypasses the manager, so it raises no event, yet the next read must return 7
    // rather than a remembered -20.
    store->SetInt("Coins", 7);  // read afresh on every call
    EXPECT_EQ(CoinManager::GetCoinsCount(), 7);
}

TEST_F(CoinsTest, EnoughMeansAtLeastTheAmount) {
    struct Case {
        int balance, asked;
        bool enough;
    };
    // A negative balance is compared as it stands: -20 is not enough for 0, but is enough for -20.
    for (const Case& c : {Case{10, 10, true}, Case{10, 11, false}, Case{10, 0, true}, Case{-20, 0, false},
                          Case{-20, -20, true}}) {
        store->SetInt("Coins", c.balance);
        EXPECT_EQ(CoinManager::IsCoinsEnough(c.asked), c.enough) << c.balance << " vs " << c.asked;
    }
}

TEST_F(CoinsTest, TheBalanceStopsAtTheIntegerLimitsInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int balance, change, result;
    };
    // Only a sum outside the int range is cut to the nearer limit. kMax + kMin is -1 and kMax - 5
    // fits too, so those two cases must come out exact.
    for (const Case& c : {Case{kMax - 10, 250, kMax}, Case{kMax, 1, kMax}, Case{kMax, kMax, kMax},
                          Case{kMin + 10, -250, kMin}, Case{kMin, kMin, kMin}, Case{kMax, kMin, -1},
                          Case{kMax, -5, kMax - 5}}) {
        store->SetInt("Coins", c.balance);
        CoinManager::ChangeCoinsCount(c.change);
        EXPECT_EQ(CoinManager::GetCoinsCount(), c.result) << c.balance << " + " << c.change;
    }
}

TEST_F(CoinsTest, TheRewardIsTheAuthoredValueTakenAtCreationAndPaidOncePerFinish) {
    EXPECT_EQ(CoinManager::GetLevelReward(), 250);
    Events::LevelFinished.Call();
    EXPECT_EQ(CoinManager::GetCoinsCount(), 250);
    Events::PlayerBroken.Call();  // a failure pays nothing
    EXPECT_EQ(CoinManager::GetCoinsCount(), 250);
}

// The ball passes z = 2 after about 20 frames at 6 units per second and keeps rolling for the rest
// of the second. The reward, the level counter and the change event must each still happen once,
// although the ball is beyond the finish in every later frame.
TEST_F(CoinsTest, ABallRollingOnPastTheFinishCompletesTheLevelOnce) {
    Spawn<Quarro::GameManager>("GameManager");
    Spawn<Quarro::LevelsManager>("LevelsManager");
    settings.startObstaclesPosition = 2;  // five empty levels: the length is 2
    auto& ball = Spawn<Quarro::Player>("Ball", [](Quarro::Player& p) { p.speed = 6.0f; });
    Events::SceneLoaded.Call();
    Events::PointerDown.Call();
    Frames(60);  // the ball is 6 units along, 4 past the finish
    EXPECT_GT(ball.GetPositionZ(), 5.9f);
    EXPECT_EQ(CoinManager::GetCoinsCount(), 250);
    EXPECT_EQ(store->GetInt("level"), 1);
    EXPECT_EQ(watcher->seen.size(), 1u);
}

}  // namespace
}  // namespace gametest
