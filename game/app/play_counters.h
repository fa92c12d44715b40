// Counts what happens over a run, from the game's own announcements: levels completed, failures and
// obstacles swallowed. Subscribes to the events of the engine it is given while it lives.
#pragma once

#include "framework/events/subscriptions.h"

namespace host {
class Engine;
}

namespace Quarro {

class PlayCounters {
  public:
    explicit PlayCounters(host::Engine& engine);
    PlayCounters(const PlayCounters&) = delete;
    PlayCounters& operator=(const PlayCounters&) = delete;

    int LevelsCompleted() const { return levelsCompleted_; }
    int Failures() const { return failures_; }
    int ObstaclesSwallowed() const { return obstaclesSwallowed_; }

    void OnLevelFinished() { ++levelsCompleted_; }
    void OnPlayerBroken() { ++failures_; }
    void OnObstacleSwallowed() { ++obstaclesSwallowed_; }

  private:
    int levelsCompleted_ = 0;
    int failures_ = 0;
    int obstaclesSwallowed_ = 0;
    Tessel::Subscriptions<3> subscriptions_;  // left when the counters go
};

}  // namespace Quarro
