/*
 * Holds a hand-written table of the named events against the registry, so that a changed order, a
 * missing entry or a wrong name shows up. Payload types are checked while compiling; the walk
 * compares size, addresses and names at run time. A last test subscribes to, calls and leaves an
 * entry by its name alone. The entries are process-wide, so a test that subscribes has to leave
 * again before its listener dies.
 */
#include "framework/events/events.h"

#include <gtest/gtest.h>

#include <string_view>
#include <type_traits>

namespace Tessel {
namespace {

// A changed payload type stops the build here, before any test runs.
static_assert(std::is_same_v<decltype(Events::BallSkinUnlocked), Event<int>>);
static_assert(std::is_same_v<decltype(Events::HoleSkinUnlocked), Event<int>>);
static_assert(std::is_same_v<decltype(Events::BallSkinSelected), Event<int>>);
static_assert(std::is_same_v<decltype(Events::HoleSkinSelected), Event<int>>);
static_assert(std::is_same_v<decltype(Events::GamePreReset), Event<>>);

// Keeps the address, since the walk has to yield the very same object and not just one of equal
// name.
struct Entry {
    const IEvent* event;
    std::string_view name;
};

// The registry in declaration order, each entry named after itself.
constexpr Entry kEntries[] = {
    {&Events::ApplicationPaused, "ApplicationPaused"},
    {&Events::ApplicationResumed, "ApplicationResumed"},
    {&Events::SceneLoaded, "SceneLoaded"},
    {&Events::CoinCountChanged, "CoinCountChanged"},
    {&Events::ShowDaily, "ShowDaily"},
    {&Events::CloseDaily, "CloseDaily"},
    {&Events::GamePreReset, "GamePreReset"},
    {&Events::GamePostReset, "GamePostReset"},
    {&Events::GameStart, "GameStart"},
    {&Events::GameFailed, "GameFailed"},
    {&Events::GameSucceed, "GameSucceed"},
    {&Events::LevelFinished, "LevelFinished"},
    {&Events::PointerDown, "PointerDown"},
    {&Events::PointerUp, "PointerUp"},
    {&Events::ObstacleHitLayerChanger, "ObstacleHitLayerChanger"},
    {&Events::PlayerBroken, "PlayerBroken"},
    {&Events::OnContinue, "OnContinue"},
    {&Events::ShowSettings, "ShowSettings"},
    {&Events::CloseSettings, "CloseSettings"},
    {&Events::SkinUnlockFailed, "SkinUnlockFailed"},
    {&Events::BallSkinUnlocked, "BallSkinUnlocked"},
    {&Events::HoleSkinUnlocked, "HoleSkinUnlocked"},
    {&Events::BallSkinSelected, "BallSkinSelected"},
    {&Events::HoleSkinSelected, "HoleSkinSelected"},
    {&Events::RequestClickSound, "RequestClickSound"},
    {&Events::ShowStore, "ShowStore"},
    {&Events::CloseStore, "CloseStore"},
};

TEST(EventsTest, WalksAllEntriesInDeclarationOrderWithTheirNames) {
    const auto all = Events::All();
    // Ends the test on a mismatch, because the loop below indexes kEntries by the registry's size
    // and would read past a shorter table.
    ASSERT_EQ(all.size(), std::size(kEntries));
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(kEntries[i].name);
        EXPECT_EQ(all[i], kEntries[i].event);
        EXPECT_EQ(all[i]->name, kEntries[i].name);
    }
}

class SkinListener {
  public:
    void OnBallSkinSelected(int index) { selected = index; }
    int selected = -1;
};

TEST(EventsTest, EntriesAreUsableByName) {
    SkinListener listener;
    Events::BallSkinSelected + Bind<&SkinListener::OnBallSkinSelected>(&listener);
    Events::BallSkinSelected.Call(4);
    // This callback is built anew from the same method and object; the two compare equal, which is
    // how the event finds the one to remove.
    Events::BallSkinSelected - Bind<&SkinListener::OnBallSkinSelected>(&listener);
    Events::BallSkinSelected.Call(5);
    // A 5 here would mean the callback was still subscribed, and -1 that it never ran.
    EXPECT_EQ(listener.selected, 4);
    EXPECT_EQ(Events::BallSkinSelected.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace Tessel
