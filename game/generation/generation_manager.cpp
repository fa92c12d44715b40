/*
 * Publishes the authored settings in the engine's state and hands LevelsManager the level
 * catalogue as its planner; destruction withdraws both.
 */
#include "game/generation/generation_manager.h"

#include <cassert>

#include "game/flow/levels_manager.h"
#include "game/generation/level_catalogue.h"
#include "host/core/engine.h"

namespace Quarro {

void GenerationManager::Describe(host::Fields<GenerationManager>& f) {
    f.Add("generationSettings", &GenerationManager::generationSettings);
}

GenerationManager::State& GenerationManager::Current() {
    return host::Engine::Current().State<State>();
}

void GenerationManager::Awake() {
    Current().settings = generationSettings;
    LevelsManager::Current().planner = &LevelCatalogue::Get();
}

void GenerationManager::OnDestroy() {
    // If another manager has since published a different asset, its settings and the planner stay
    // in place.
    if (Current().settings == generationSettings) {
        Current().settings = nullptr;
        LevelsManager::Current().planner = nullptr;
    }
}

const GenerationSettings& GenerationManager::Settings() {
    const GenerationSettings* settings = Current().settings;
    // The accessors may be used only between Awake and OnDestroy of a manager with settings
    // assigned.
    assert(settings &&
           "GenerationManager has not been created: the scene needs one with generationSettings set");
    return *settings;
}

}  // namespace Quarro
