// Decides when an attempt starts, fails, succeeds and resets, and announces it through the events.
#pragma once

#include "framework/events/subscriptions.h"
#include "host/core/component.h"

namespace Quarro {

class GameManager : public host::Component {
  public:
    // The current engine's attempt.
    static bool IsGameStarted() { return Current().isGameStarted; }
    static bool IsGameFailed() { return Current().isGameFailed; }
    static bool IsGameSucceed() { return Current().isGameSucceed; }

    static void ResetGame();
    static void StartGame();
    static void FailGame();
    static void SucceedGame();

    void OnSceneLoaded();
    void OnPointerDown();
    void OnPlayerDied();
    void OnLevelFinished();
    void OnContinue();

  protected:
    void Awake() override;
    void Update() override;

  private:
    // One engine's attempt state.
    struct State {
        bool isGameStarted = false;
        bool isGameFailed = false;
        bool isGameSucceed = false;
    };
    static State& Current();

    // Sized for the five Add calls in Awake; keep the two in step.
    Tessel::Subscriptions<5> subscriptions_;
};

}  // namespace Quarro
