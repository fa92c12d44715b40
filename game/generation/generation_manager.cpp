#include "game/generation/generation_manager.h"

#include <cassert>

#include "game/flow/levels_manager.h"
#include "game/generation/level_catalogue.h"

namespace Quarro {

void GenerationManager::Describe(host::Fields<GenerationManager>& f) {
    f.Add("generationSettings", &GenerationManager::generationSettings);
}

void GenerationManager::Awake() {
    settings = generationSettings;
    LevelsManager::planner = &LevelCatalogue::Get();
}

void GenerationManager::OnDestroy() {
    if (settings == generationSettings) {
        settings = nullptr;
        LevelsManager::planner = nullptr;
    }
}

const GenerationSettings& GenerationManager::Settings() {
    assert(settings &&
           "GenerationManager has not been created: the scene needs one with generationSettings set");
    return *settings;
}

}  // namespace Quarro
