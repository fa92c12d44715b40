#include "framework/core/auto_loader.h"

#include <algorithm>
#include <array>

#include "framework/core/application_manager.h"
#include "framework/core/scriptable_manager.h"
#include "framework/core/tween_manager.h"
#include "framework/pool/pools_manager.h"
#include "host/core/engine.h"

namespace Tessel::Core {
namespace {

// The set-ups started for one engine: they build that engine's objects (pool holders, the
// application object), so the record ends with it.
struct SetUpRecord {
    std::vector<std::string> started;
};

std::vector<std::string>& Done() {
    return host::Engine::Current().State<SetUpRecord>().started;
}

struct Loadable {
    std::string_view name;
    void (*setup)();
};

// Every class of the framework implementing IAutoLoadable, in declaration order.
constexpr std::array<Loadable, 4> kLoadables{{
    {"ScriptableManager", &Scriptable::ScriptableManager::Setup},
    {"PoolsManager", &Pool::PoolsManager::Setup},
    {"ApplicationManagerLoader", &ApplicationManagerLoader::Setup},
    {"TweenManager", &TweenManager::Setup},
}};

}  // namespace

void AutoLoader::LoadAutoLoadableObjects() {
    for (const Loadable& l : kLoadables) RunOnce(l.name, l.setup);
}

void AutoLoader::RunOnce(std::string_view name, void (*setup)()) {
    if (HasRun(name)) return;
    // Marked before it runs: a set-up that fails is not tried again either.
    Done().emplace_back(name);
    setup();
}

bool AutoLoader::HasRun(std::string_view name) {
    const std::vector<std::string>& done = Done();
    return std::find(done.begin(), done.end(), name) != done.end();
}

const std::vector<std::string>& AutoLoader::RunOrder() {
    return Done();
}

}  // namespace Tessel::Core
