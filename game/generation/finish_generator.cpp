/*
 * Creates the finish object once in Awake and moves it along z to the level's length after each
 * reset.
 */
#include "game/generation/finish_generator.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/levels_manager.h"
#include "host/core/fields.h"

namespace Quarro {

void FinishGenerator::Describe(host::Fields<FinishGenerator>& f) {
    f.Add("finishTemplate", &FinishGenerator::finishTemplate);
}

using Tessel::Bind;
using Tessel::Events;

void FinishGenerator::Awake() {
    // Without a template the handle stays empty and resets move nothing.
    if (finishTemplate) finishObject = &host::Resources::Instantiate(*finishTemplate);
    // During GamePreReset the length could still be the previous level's.
    subscriptions_.Add(Events::GamePostReset, Bind<&FinishGenerator::OnGamePostReset>(this));
}

void FinishGenerator::OnGamePostReset() {
    if (host::GameObject* finish = finishObject.Get()) {
        finish->GetTransform().SetPosition({0.0f, 0.0f, static_cast<float>(LevelsManager::GetLevelLength())});
    }
}

}  // namespace Quarro
