// The level being played as generation lays it out, handed to the level's progress and to the ball.
#pragma once

namespace Quarro {

struct LevelPlan {
    int groupCount = 0;
    int length = 0;  // along the road, in world units: where the finish stands
};

// Generation's catalogue as the game flow sees it: the plan of the level LevelsManager has just loaded,
// and how many levels are authored.
class LevelPlanner {
  public:
    virtual LevelPlan PlanCurrentLevel() const = 0;
    virtual int GetLevelsCount() const = 0;

  protected:
    ~LevelPlanner() = default;
};

}  // namespace Quarro
