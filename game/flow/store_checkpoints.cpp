#include "game/flow/store_checkpoints.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"

namespace Quarro {

StoreCheckpoints::StoreCheckpoints(host::KeyValueStore& store) : store_(store) {
    Tessel::Events::GamePreReset + Tessel::Bind<&StoreCheckpoints::OnGamePreReset>(this);
}

StoreCheckpoints::~StoreCheckpoints() {
    Tessel::Events::GamePreReset - Tessel::Bind<&StoreCheckpoints::OnGamePreReset>(this);
}

}  // namespace Quarro
