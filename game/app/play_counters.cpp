/*
 * Hooks the counters to three game events; the scope makes the given engine current first, because
 * the static events answer for whichever engine is current.
 */
#include "game/app/play_counters.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/core/engine.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

PlayCounters::PlayCounters(host::Engine& engine) {
    const host::Engine::Scope use(engine);
    subscriptions_.Add(Events::LevelFinished, Bind<&PlayCounters::OnLevelFinished>(this));
    subscriptions_.Add(Events::PlayerBroken, Bind<&PlayCounters::OnPlayerBroken>(this));
    subscriptions_.Add(Events::ObstacleHitLayerChanger, Bind<&PlayCounters::OnObstacleSwallowed>(this));
}

}  // namespace Quarro
