// Shared by the template and scene targets: the engine the objects are built in, and the building.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/app/registration.h"
#include "host/core/asset_error.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/resources.h"

namespace fuzz {

// Built once: the registries and an engine (the real assets are the root, for templates and
// materials an input names).
inline host::Engine& Engine() {
    static host::Engine* engine = [] {
        host::Log::SetEcho(false);
        Quarro::RegisterAllTypes();
        return new host::Engine();
    }();
    return *engine;
}

// Builds `description` as the loaders do, without running any lifecycle step, then takes it away.
// The engine must hold no object of it afterwards, also when the build fails.
inline void BuildAndDiscard(const host::Json& description, host::LoadContext& ctx) {
    host::Engine& engine = Engine();
    host::GameObject& built = host::BuildObject(engine, description, ctx, nullptr);
    try {
        ctx.ResolveDeferred();
    } catch (...) {
        engine.DestroyImmediate(built);
        throw;
    }
    engine.DestroyImmediate(built);
}

inline void CheckNothingLeft() {
    if (!Engine().Roots().empty()) __builtin_trap();
    host::Log::Clear();
}

}  // namespace fuzz
