/*
 * Registers the authored settings field and gives the static accessors their common way to the
 * asset.
 */
#include "game/generation/generation_manager.h"

#include <cassert>

namespace Quarro {

void GenerationManager::Describe(host::Fields<GenerationManager>& f) {
    f.Add("generationSettings", &GenerationManager::generationSettings);
}

const GenerationSettings& GenerationManager::Settings() {
    // Awake sets the pointer and OnDestroy clears it, so the accessors may be used only in
    // between.
    assert(settings &&
           "GenerationManager has not been created: the scene needs one with generationSettings set");
    return *settings;
}

}  // namespace Quarro
