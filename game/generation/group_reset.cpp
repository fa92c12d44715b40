/*
 * Destroys its own object on the first GamePreReset after Awake.
 */
#include "game/generation/group_reset.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/core/engine.h"

namespace Quarro {

void GroupReset::Awake() {
    subscriptions_.Add(Tessel::Events::GamePreReset, Tessel::Bind<&GroupReset::OnGamePreReset>(this));
}

void GroupReset::OnGamePreReset() {
    // Unsubscribes first, so no later reset reaches an object already being destroyed.
    subscriptions_.Clear();
    host::Destroy(Object());
}

}  // namespace Quarro
