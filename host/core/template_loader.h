// Building object trees from their JSON descriptions: template copies and scenes.
#pragma once

#include "host/core/json_fwd.h"
#include "host/core/load_context.h"

namespace host {

class Engine;
class GameObject;
class Transform;

// Builds one object (and its children) from its JSON description, without running lifecycle steps.
// A failed build leaves nothing behind.
GameObject& BuildObject(Engine& engine, const Json& j, LoadContext& ctx, Transform* parent);

}  // namespace host
