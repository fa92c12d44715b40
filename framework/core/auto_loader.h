// Runs the static set-up of every auto-loadable framework service once, in declaration order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tessel::Core {

class AutoLoader {
  public:
    // The engine's start-up hook: ScriptableManager, PoolsManager, ApplicationManagerLoader, TweenManager.
    static void LoadAutoLoadableObjects();

    // Runs `setup` unless the set-up named `name` already ran in this process.
    static void RunOnce(std::string_view name, void (*setup)());
    static bool HasRun(std::string_view name);
    // The set-ups started so far, in the order they started.
    static const std::vector<std::string>& RunOrder();
    // Forgets which set-ups ran (tests start each case from a fresh process state).
    static void ResetForTests();
};

}  // namespace Tessel::Core
