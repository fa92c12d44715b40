// The registry of the game's named events. Each entry is a key; every engine has its own instance of
// every event (EventTable), made with the engine and ended with it, and a key reaches the current
// engine's.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <tuple>

#include "framework/events/event.h"
#include "framework/events/event_key.h"

namespace Tessel {

// A skin event's payload is the skin index.
class Events {
  public:
    static constexpr EventKey<> ApplicationPaused{0, "ApplicationPaused"};
    static constexpr EventKey<> ApplicationResumed{1, "ApplicationResumed"};
    static constexpr EventKey<> SceneLoaded{2, "SceneLoaded"};
    static constexpr EventKey<> CoinCountChanged{3, "CoinCountChanged"};
    static constexpr EventKey<> ShowDaily{4, "ShowDaily"};
    static constexpr EventKey<> CloseDaily{5, "CloseDaily"};
    static constexpr EventKey<> GamePreReset{6, "GamePreReset"};
    static constexpr EventKey<> GamePostReset{7, "GamePostReset"};
    static constexpr EventKey<> GameStart{8, "GameStart"};
    static constexpr EventKey<> GameFailed{9, "GameFailed"};
    static constexpr EventKey<> GameSucceed{10, "GameSucceed"};
    static constexpr EventKey<> LevelFinished{11, "LevelFinished"};
    static constexpr EventKey<> PointerDown{12, "PointerDown"};
    static constexpr EventKey<> PointerUp{13, "PointerUp"};
    static constexpr EventKey<> ObstacleHitLayerChanger{14, "ObstacleHitLayerChanger"};
    static constexpr EventKey<> PlayerBroken{15, "PlayerBroken"};
    static constexpr EventKey<> OnContinue{16, "OnContinue"};
    static constexpr EventKey<> ShowSettings{17, "ShowSettings"};
    static constexpr EventKey<> CloseSettings{18, "CloseSettings"};
    static constexpr EventKey<> SkinUnlockFailed{19, "SkinUnlockFailed"};
    static constexpr EventKey<int> BallSkinUnlocked{20, "BallSkinUnlocked"};
    static constexpr EventKey<int> HoleSkinUnlocked{21, "HoleSkinUnlocked"};
    static constexpr EventKey<int> BallSkinSelected{22, "BallSkinSelected"};
    static constexpr EventKey<int> HoleSkinSelected{23, "HoleSkinSelected"};
    static constexpr EventKey<> RequestClickSound{24, "RequestClickSound"};
    static constexpr EventKey<> ShowStore{25, "ShowStore"};
    static constexpr EventKey<> CloseStore{26, "CloseStore"};

    static constexpr std::size_t Count = 27;

    // Every event of the current engine, in declaration order.
    static std::span<IEvent* const, Count> All();

    // Every key, in declaration order (each one's index is its place here).
    static constexpr auto Keys() {
        return std::tie(ApplicationPaused, ApplicationResumed, SceneLoaded, CoinCountChanged, ShowDaily,
                        CloseDaily, GamePreReset, GamePostReset, GameStart, GameFailed, GameSucceed,
                        LevelFinished, PointerDown, PointerUp, ObstacleHitLayerChanger, PlayerBroken,
                        OnContinue, ShowSettings, CloseSettings, SkinUnlockFailed, BallSkinUnlocked,
                        HoleSkinUnlocked, BallSkinSelected, HoleSkinSelected, RequestClickSound, ShowStore,
                        CloseStore);
    }
};

// One engine's instance of every event of the registry (host::Engine::State<EventTable>()).
class EventTable {
  public:
    EventTable();
    // Every subscriber bound to an object must have left by now (a component's subscriptions leave as
    // it goes): one still there would be left later through a freed event, so it stops the process.
    ~EventTable();
    EventTable(const EventTable&) = delete;
    EventTable& operator=(const EventTable&) = delete;

    // The current engine's.
    static EventTable& Current();

    template <typename... Ts>
    Event<Ts...>& Get(const EventKey<Ts...>& key) {
        return static_cast<Event<Ts...>&>(*events_[key.index]);
    }
    std::span<IEvent* const, Events::Count> All() const { return all_; }

  private:
    template <typename... Ts>
    void Make(const EventKey<Ts...>& key) {
        events_[key.index] = std::make_unique<Event<Ts...>>(key.name);
        all_[key.index] = events_[key.index].get();
    }

    std::array<std::unique_ptr<IEvent>, Events::Count> events_;
    std::array<IEvent*, Events::Count> all_{};
};

template <typename... Ts>
Event<Ts...>& EventKey<Ts...>::Get() const {
    return EventTable::Current().Get(*this);
}

}  // namespace Tessel
