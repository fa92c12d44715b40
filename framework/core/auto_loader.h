// Runs the static set-up of every auto-loadable framework service once per engine, in declaration
// order. The record of what ran belongs to the current engine, so a new engine starts afresh.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tessel::Core {

class AutoLoader {
  public:
    // The engine's start-up hook: ScriptableManager, PoolsManager, ApplicationManagerLoader, TweenManager.
    static void LoadAutoLoadableObjects();

    // Runs `setup` unless the set-up named `name` already ran for the current engine.
    static void RunOnce(std::string_view name, void (*setup)());
    static bool HasRun(std::string_view name);
    // The set-ups started for the current engine, in the order they started.
    static const std::vector<std::string>& RunOrder();
};

}  // namespace Tessel::Core
