/*
 * Ties checkpoints to the reset event: OnGamePreReset is subscribed at construction and stays so
 * for the object's lifetime.
 */
#include "game/flow/store_checkpoints.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"

namespace Quarro {

StoreCheckpoints::StoreCheckpoints(host::KeyValueStore& store)
    : store_(store),
      preReset_(Tessel::Events::GamePreReset, Tessel::Bind<&StoreCheckpoints::OnGamePreReset>(this)) {}

}  // namespace Quarro
