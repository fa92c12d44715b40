#include "game/generation/template_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/generation/generation_manager.h"
#include "game/generation/obstacle_factory.h"
#include "game/generation/obstacles_holder.h"
#include "game/generation/random_generator.h"
#include "host/core/asset_error.h"
#include "host/core/resources.h"

namespace Quarro {
namespace {

// A group whose obstacles no pooled template makes would fail when it is first placed.
void CheckObstacleKinds(const host::Template& group, host::GameObject& built) {
    for (const ObstaclesHolder* holder : built.GetComponentsInChildren<ObstaclesHolder>(true)) {
        if (!ObstacleFactory::HasPool(holder->obstaclesType)) {
            throw host::AssetError(group.Path(), "obstaclesType",
                                   "no template under prefabs/ makes obstacles of type " +
                                       std::to_string(static_cast<int>(holder->obstaclesType)));
        }
    }
}

// Builds the template's objects without activating them, which runs every field read and check, then
// takes them away again (a failed build takes its own objects away).
void Build(host::Engine& engine, const host::Template& prefab) {
    host::LoadContext ctx(prefab.Path());
    host::GameObject& built = host::BuildObject(engine, prefab.Root(), ctx, nullptr);
    try {
        ctx.ResolveDeferred();
        CheckObstacleKinds(prefab, built);
    } catch (...) {
        engine.DestroyImmediate(built);
        throw;
    }
    engine.DestroyImmediate(built);
}

}  // namespace

void TemplateCheck::Run(host::Engine& engine) {
    std::vector<const host::Template*> templates;
    if (GenerationManager::Current().settings) {
        for (const LevelInfo& level : GenerationManager::GetLevels())
            templates.insert(templates.end(), level.obstaclesTemplates.begin(),
                             level.obstaclesTemplates.end());
    }
    if (RandomGenerator::Current().AllLevelInfo)
        templates.insert(templates.end(), RandomGenerator::Current().AllLevelInfo->begin(),
                         RandomGenerator::Current().AllLevelInfo->end());
    const auto& all = host::Resources::AllTemplates();
    templates.insert(templates.end(), all.begin(), all.end());
    std::vector<const host::Template*> built;
    for (const host::Template* t : templates) {
        if (!t || std::find(built.begin(), built.end(), t) != built.end()) continue;
        Build(engine, *t);
        built.push_back(t);
    }
}

}  // namespace Quarro
