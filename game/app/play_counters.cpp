#include "game/app/play_counters.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

PlayCounters::PlayCounters() {
    Events::LevelFinished + Bind<&PlayCounters::OnLevelFinished>(this);
    Events::PlayerBroken + Bind<&PlayCounters::OnPlayerBroken>(this);
    Events::ObstacleHitLayerChanger + Bind<&PlayCounters::OnObstacleSwallowed>(this);
}

PlayCounters::~PlayCounters() {
    Events::LevelFinished - Bind<&PlayCounters::OnLevelFinished>(this);
    Events::PlayerBroken - Bind<&PlayCounters::OnPlayerBroken>(this);
    Events::ObstacleHitLayerChanger - Bind<&PlayCounters::OnObstacleSwallowed>(this);
}

}  // namespace Quarro
