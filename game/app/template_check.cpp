/*
 * Collects the obstacle groups of the levels and of the random pool, then builds each distinct one
 * in the engine and removes it before the next. The first exception passes to the caller, and the
 * groups after it are not tried.
 */
#include "game/app/group_template_check.h"

#include <algorithm>
#include <vector>

#include "game/generation/generation_manager.h"
#include "game/generation/random_generator.h"
#include "host/core/resources.h"

namespace Quarro {
namespace {

// Builds the template's objects without activating them, which runs every field read and check, then
// takes them away again, also when the build fails half way.
void Build(host::Engine& engine, const host::Template& group) {
    // Marks where the template's own objects begin; removal works from the back down to this
    // count, which relies on new roots being appended.
    const std::size_t roots = engine.Roots().size();
    auto removeBuilt = [&] {
        while (engine.Roots().size() > roots) engine.DestroyImmediate(*engine.Roots().back());
    };
    try {
        host::LoadContext ctx(group.Path());
        host::BuildObject(engine, group.Root(), ctx, nullptr);
        // Inside the try as well, so a reference that fails to resolve also gets its objects
        // removed.
        ctx.ResolveDeferred();
    } catch (...) {
        removeBuilt();
        throw;
    }
    removeBuilt();
}

}  // namespace

void GroupTemplateCheck::Run(host::Engine& engine) {
    std::vector<const host::Template*> groups;
    if (GenerationManager::settings) {
        for (const LevelInfo& level : GenerationManager::GetLevels())
            groups.insert(groups.end(), level.obstaclesTemplates.begin(), level.obstaclesTemplates.end());
    }
    if (RandomGenerator::AllLevelInfo)
        groups.insert(groups.end(), RandomGenerator::AllLevelInfo->begin(),
                      RandomGenerator::AllLevelInfo->end());
    std::vector<const host::Template*> built;
    for (const host::Template* group : groups) {
        // Levels can share a group: of A, B, A the third entry is skipped, compared by pointer.
        // Null entries are passed over.
        if (!group || std::find(built.begin(), built.end(), group) != built.end()) continue;
        Build(engine, *group);
        built.push_back(group);
    }
}

}  // namespace Quarro
