#include "framework/core/auto_loader.h"

#include <array>
#include <set>
#include <string>

#include "framework/core/application_manager.h"
#include "framework/core/scriptable_manager.h"
#include "framework/core/tween_manager.h"
#include "framework/pool/pools_manager.h"

namespace Tessel::Core {
namespace {

std::set<std::string, std::less<>>& Done() {
    static std::set<std::string, std::less<>> done;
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
    if (Done().contains(name)) return;
    Done().emplace(name);
    setup();
}

bool AutoLoader::HasRun(std::string_view name) {
    return Done().contains(name);
}

void AutoLoader::ResetForTests() {
    Done().clear();
}

}  // namespace Tessel::Core
