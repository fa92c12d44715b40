// Decides when an attempt starts, fails, succeeds and resets, and announces it through the events.
#pragma once

#include "framework/events/subscriptions.h"
#include "host/core/component.h"

namespace Quarro {

class GameManager : public host::Component {
  public:
    static bool IsGameStarted() { return isGameStarted; }
    static bool IsGameFailed() { return isGameFailed; }
    static bool IsGameSucceed() { return isGameSucceed; }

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
    static inline bool isGameStarted = false;
    static inline bool isGameFailed = false;
    static inline bool isGameSucceed = false;
    Tessel::Subscriptions<5> subscriptions_;
};

}  // namespace Quarro
