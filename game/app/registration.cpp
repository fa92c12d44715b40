#include "game/app/registration.h"

#include "game/flow/game_manager.h"
#include "host/core/registry.h"

namespace Quarro {

void RegisterAllTypes() {
    using host::ComponentRegistry;
    ComponentRegistry::Register<GameManager>("GameManager");
}

}  // namespace Quarro
