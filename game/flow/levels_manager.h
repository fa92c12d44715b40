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

    // The current engine's level: the counter as loaded, and what generation planned for it.
    struct State {
        int currentLevelIndex = 0;
        // Generation plans each level as the counter is loaded; the plan holds until the next reset.
        const LevelPlanner* planner = nullptr;
        LevelPlan plan{};
        // The ball whose forward position is the level's progress; it sets itself here when it is made.
        Tessel::Core::Base* ball = nullptr;
    };
    static State& Current();

    static int GetCurrentLevelIndex() { return Current().currentLevelIndex % IndexWrap; }
    static bool IsRandomMode() { return GetCurrentLevelIndex() > AuthoredLevels - 1; }
    static int GetLevelLength() { return Current().plan.length; }
    static float GetLevelProgress();
    static int GetLevelsCount();
    // Number of obstacle groups of the current level, as planned at the reset.
    static int GetGroupCount() { return Current().plan.groupCount; }

    void OnGamePreReset();
    void OnLevelFinished();

  protected:
    void Awake() override;

  private:
    Tessel::Subscriptions<2> subscriptions_;
};

}  // namespace Quarro
