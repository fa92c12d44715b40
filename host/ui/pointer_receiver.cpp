/*
 * Stores owner and handlers before entering the registry of the owner's engine; while joined,
 * further calls change nothing.
 */
#include "host/ui/pointer_receiver.h"

#include "host/core/engine.h"
#include "host/core/game_object.h"

namespace host {

void PointerReceiver::JoinAs(Component& owner, const Handlers& handlers) {
    if (entry_.Joined()) return;
    owner_ = &owner;
    handlers_ = handlers;
    entry_.Join(owner.Object().GetEngine().Registry<PointerReceiver>(), *this);
}

}  // namespace host
