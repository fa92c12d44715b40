#include "framework/core/auto_loader.h"

#include <algorithm>
#include <array>

#include "framework/core/application_manager.h"
#include "framework/core/scriptable_manager.h"
#include "framework/core/tween_manager.h"
#include "framework/pool/pools_manager.h"

namespace Tessel::Core {
namespace {

std::vector<std::string>& Done() {
    static std::vector<std::string> done;
    return done;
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
    return std::find(Done().begin(), Done().end(), name) != Done().end();
}

const std::vector<std::string>& AutoLoader::RunOrder() {
    return Done();
}

void AutoLoader::ResetForTests() {
    Done().clear();
}

}  // namespace Tessel::Core
