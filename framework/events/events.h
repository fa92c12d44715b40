// The registry of the game's named events, each one alive for the whole run.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "framework/events/event.h"

namespace Tessel {

// Each entry is a process-wide event named after itself. They are constant-initialised, so the
// registry exists before any code can use it, static initialisers of other files included, and is
// torn down only after every dynamically initialised object. A skin event's payload is the skin index.
class Events {
  public:
    static constinit inline Event<> ApplicationPaused{"ApplicationPaused"};
    static constinit inline Event<> ApplicationResumed{"ApplicationResumed"};
    static constinit inline Event<> SceneLoaded{"SceneLoaded"};
    static constinit inline Event<> CoinCountChanged{"CoinCountChanged"};
    static constinit inline Event<> ShowDaily{"ShowDaily"};
    static constinit inline Event<> CloseDaily{"CloseDaily"};
    static constinit inline Event<> GamePreReset{"GamePreReset"};
    static constinit inline Event<> GamePostReset{"GamePostReset"};
    static constinit inline Event<> GameStart{"GameStart"};
    static constinit inline Event<> GameFailed{"GameFailed"};
    static constinit inline Event<> GameSucceed{"GameSucceed"};
    static constinit inline Event<> LevelFinished{"LevelFinished"};
    static constinit inline Event<> PointerDown{"PointerDown"};
    static constinit inline Event<> PointerUp{"PointerUp"};
    static constinit inline Event<> ObstacleHitLayerChanger{"ObstacleHitLayerChanger"};
    static constinit inline Event<> PlayerBroken{"PlayerBroken"};
    static constinit inline Event<> OnContinue{"OnContinue"};
    static constinit inline Event<> ShowSettings{"ShowSettings"};
    static constinit inline Event<> CloseSettings{"CloseSettings"};
    static constinit inline Event<> SkinUnlockFailed{"SkinUnlockFailed"};
    static constinit inline Event<int> BallSkinUnlocked{"BallSkinUnlocked"};
    static constinit inline Event<int> HoleSkinUnlocked{"HoleSkinUnlocked"};
    static constinit inline Event<int> BallSkinSelected{"BallSkinSelected"};
    static constinit inline Event<int> HoleSkinSelected{"HoleSkinSelected"};
    static constinit inline Event<> RequestClickSound{"RequestClickSound"};
    static constinit inline Event<> ShowStore{"ShowStore"};
    static constinit inline Event<> CloseStore{"CloseStore"};

    static constexpr std::size_t Count = 27;

    // Every entry, in declaration order.
    static constexpr std::span<IEvent* const, Count> All() { return entries_; }

  private:
    static constexpr std::array<IEvent*, Count> entries_{
        &ApplicationPaused, &ApplicationResumed, &SceneLoaded,
        &CoinCountChanged,  &ShowDaily,          &CloseDaily,
        &GamePreReset,      &GamePostReset,      &GameStart,
        &GameFailed,        &GameSucceed,        &LevelFinished,
        &PointerDown,       &PointerUp,          &ObstacleHitLayerChanger,
        &PlayerBroken,      &OnContinue,         &ShowSettings,
        &CloseSettings,     &SkinUnlockFailed,   &BallSkinUnlocked,
        &HoleSkinUnlocked,  &BallSkinSelected,   &HoleSkinSelected,
        &RequestClickSound, &ShowStore,          &CloseStore,
    };
};

}  // namespace Tessel
