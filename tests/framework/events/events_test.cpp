/*
 * Checks the event registry: payload types at compile time, then the index and name of each entry
 * against a table kept by hand, then calls made through the entries. An entry stands for an event
 * of the current engine, so each test builds an engine before it uses one; the engine built last
 * is current until a Scope selects another. The death tests fix two rules: no event may be called
 * while the engine draws, and a subscriber bound to an object must have left by the time its
 * engine ends.
 */
#include "framework/events/events.h"

#include <gtest/gtest.h>

#include <string_view>
#include <type_traits>

#include "framework/events/subscription.h"
#include "host/core/engine.h"
#include "host/core/frame_stage.h"

namespace Tessel {
namespace {

// Dereferencing an entry gives a reference to the typed event, so a changed payload breaks the
// build here before it breaks a listener.
static_assert(std::is_same_v<decltype(*Events::BallSkinUnlocked), Event<int>&>);
static_assert(std::is_same_v<decltype(*Events::HoleSkinUnlocked), Event<int>&>);
static_assert(std::is_same_v<decltype(*Events::BallSkinSelected), Event<int>&>);
static_assert(std::is_same_v<decltype(*Events::HoleSkinSelected), Event<int>&>);
static_assert(std::is_same_v<decltype(*Events::GamePreReset), Event<>&>);

// Pairs an entry's position with its expected name, so a reordered, renamed or added event shows
// up as a mismatch.
struct Entry {
    std::size_t index;
    std::string_view name;
};

// The registry in declaration order, each entry named after itself.
constexpr Entry kEntries[] = {
    {Events::ApplicationPaused.index, "ApplicationPaused"},
    {Events::ApplicationResumed.index, "ApplicationResumed"},
    {Events::SceneLoaded.index, "SceneLoaded"},
    {Events::CoinCountChanged.index, "CoinCountChanged"},
    {Events::ShowDaily.index, "ShowDaily"},
    {Events::CloseDaily.index, "CloseDaily"},
    {Events::GamePreReset.index, "GamePreReset"},
    {Events::GamePostReset.index, "GamePostReset"},
    {Events::GameStart.index, "GameStart"},
    {Events::GameFailed.index, "GameFailed"},
    {Events::GameSucceed.index, "GameSucceed"},
    {Events::LevelFinished.index, "LevelFinished"},
    {Events::PointerDown.index, "PointerDown"},
    {Events::PointerUp.index, "PointerUp"},
    {Events::ObstacleHitLayerChanger.index, "ObstacleHitLayerChanger"},
    {Events::PlayerBroken.index, "PlayerBroken"},
    {Events::OnContinue.index, "OnContinue"},
    {Events::ShowSettings.index, "ShowSettings"},
    {Events::CloseSettings.index, "CloseSettings"},
    {Events::SkinUnlockFailed.index, "SkinUnlockFailed"},
    {Events::BallSkinUnlocked.index, "BallSkinUnlocked"},
    {Events::HoleSkinUnlocked.index, "HoleSkinUnlocked"},
    {Events::BallSkinSelected.index, "BallSkinSelected"},
    {Events::HoleSkinSelected.index, "HoleSkinSelected"},
    {Events::RequestClickSound.index, "RequestClickSound"},
    {Events::ShowStore.index, "ShowStore"},
    {Events::CloseStore.index, "CloseStore"},
};

TEST(EventsTest, WalksAllEntriesInDeclarationOrderWithTheirNames) {
    const host::Engine engine;
    const auto all = Events::All();
    // Has to be fatal, as the loop below indexes both sequences with the same counter.
    ASSERT_EQ(all.size(), std::size(kEntries));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(kEntries[i].name);
        EXPECT_EQ(kEntries[i].index, i);
        EXPECT_EQ(all[i]->name, kEntries[i].name);
    }
    // Compares addresses: the list and the named entry must lead to the same event object, not to
    // equal copies.
    EXPECT_EQ(all[Events::HoleSkinSelected.index], &*Events::HoleSkinSelected);
}

class SkinListener {
  public:
    void OnBallSkinSelected(int index) { selected = index; }
    // -1 means that no call has arrived, as the tests send only non-negative indices.
    int selected = -1;
};

TEST(EventsTest, EntriesAreUsableByName) {
    const host::Engine engine;
    SkinListener listener;
    Events::BallSkinSelected + Bind<&SkinListener::OnBallSkinSelected>(&listener);
    Events::BallSkinSelected.Call(4);
    // A second Bind of the same method and object equals the first, so no handle needs to be kept
    // in order to leave. The call with 5 must then go unheard and 4 remains.
    Events::BallSkinSelected - Bind<&SkinListener::OnBallSkinSelected>(&listener);
    Events::BallSkinSelected.Call(5);
    EXPECT_EQ(listener.selected, 4);
    EXPECT_EQ(Events::BallSkinSelected.SubscriberCount(), 0u);
}

TEST(EventsTest, EachEngineHearsOnlyItsOwnCalls) {
    // Declared first so that the listeners outlive both engines and both subscriptions.
    SkinListener inFirst, inSecond;
    host::Engine first;
    const Subscription toFirst(Events::BallSkinSelected, Bind<&SkinListener::OnBallSkinSelected>(&inFirst));
    host::Engine second;  // current from here on
    const Subscription toSecond(Events::BallSkinSelected, Bind<&SkinListener::OnBallSkinSelected>(&inSecond));
    // The second engine is current, so 2 reaches only its listener; inside the scope below, 7
    // reaches only the first one's.
    Events::BallSkinSelected.Call(2);
    {
        const host::Engine::Scope useFirst(first);
        Events::BallSkinSelected.Call(7);
        // Counts the first engine's subscriber alone; a shared event would report 2.
        EXPECT_EQ(Events::BallSkinSelected.SubscriberCount(), 1u);
    }
    EXPECT_EQ(inFirst.selected, 7);
    EXPECT_EQ(inSecond.selected, 2);
}

// Raises an event while the engine draws.
class RaisingStage : public host::FrameStage {
  public:
    void OnRender() override { Events::GameStart.Call(); }
};

TEST(EventsDeathTest, AnEventRaisedWhileTheEngineDrawsStopsWithTheFix) {
    // This style runs the test program anew for the child process instead of continuing from a
    // bare fork, which matters if other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            host::Engine engine;
            RaisingStage stage;
            engine.AddStage(stage);
            engine.Frame(0.01f);
        },
        "Tessel::Events: the render stage is running; drawing changes no game state");
}

TEST(EventsDeathTest, AnEngineEndingWithASubscriberBoundToAnObjectStopsWithTheFix) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SkinListener outlives;
            host::Engine engine;
            Events::BallSkinSelected + Bind<&SkinListener::OnBallSkinSelected>(&outlives);
        },
        "BallSkinSelected still has 1 subscriber\\(s\\) bound to objects as its engine ends");
}

}  // namespace
}  // namespace Tessel
