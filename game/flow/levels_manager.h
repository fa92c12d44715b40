// The level being played, its length and the ball's progress; the counter lives in the store.
#pragma once

#include "framework/events/subscriptions.h"
#include "game/flow/level_plan.h"
#include "host/core/component.h"

namespace Tessel::Core {
class Base;
}

namespace Quarro {

class LevelsManager : public host::Component {
  public:
    static constexpr const char* levelIndexKey = "level";
    static constexpr int IndexWrap = 9999;
    static constexpr int AuthoredLevels = 5;

    static int GetCurrentLevelIndex() { return currentLevelIndex % IndexWrap; }
    static bool IsRandomMode() { return GetCurrentLevelIndex() > AuthoredLevels - 1; }
    static int GetLevelLength() { return plan.length; }
    static float GetLevelProgress();
    static int GetLevelsCount();
    // Number of obstacle groups of the current level, as planned at the reset.
    static int GetGroupCount() { return plan.groupCount; }

    void OnGamePreReset();
    void OnLevelFinished();

    static inline int currentLevelIndex = 0;
    // Generation plans each level as the counter is loaded; the plan holds until the next reset.
    static inline const LevelPlanner* planner = nullptr;
    static inline LevelPlan plan{};
    // The ball whose forward position is the level's progress; it sets itself here when it is made.
    static inline Tessel::Core::Base* ball = nullptr;

  protected:
    void Awake() override;

  private:
    Tessel::Subscriptions<2> subscriptions_;
};

}  // namespace Quarro
