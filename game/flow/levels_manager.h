// The level being played, its length and the ball's progress; the counter lives in the store.
#pragma once

#include "framework/events/subscriptions.h"
#include "host/core/component.h"

namespace Quarro {

class LevelsManager : public host::Component {
  public:
    static constexpr const char* levelIndexKey = "level";
    static constexpr int IndexWrap = 9999;
    static constexpr int AuthoredLevels = 5;

    static int GetCurrentLevelIndex() { return currentLevelIndex % IndexWrap; }
    static bool IsRandomMode() { return GetCurrentLevelIndex() > AuthoredLevels - 1; }
    static int GetLevelLength();
    static float GetLevelProgress();
    static int GetLevelsCount();
    // Number of obstacle groups of the current level (catalogue rule).
    static int GetGroupCount();

    void OnGamePreReset();
    void OnLevelFinished();

    static inline int currentLevelIndex = 0;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    Tessel::Subscriptions<2> subscriptions_;
};

}  // namespace Quarro
