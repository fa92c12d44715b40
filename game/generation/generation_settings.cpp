/*
 * Describes how levels and track settings are loaded, and rejects values that the generation code
 * could not work with. Each check opens a field scope before it fails, so that the error is tied
 * to the field concerned.
 */
#include "game/generation/generation_settings.h"

namespace Quarro {

void LevelInfo::Describe(host::Fields<LevelInfo>& f) {
    f.Optional("name", &LevelInfo::name).Add("obstaclesTemplates", &LevelInfo::obstaclesTemplates);
    f.Check([](LevelInfo& level, host::LoadContext& ctx) {
        for (std::size_t i = 0; i < level.obstaclesTemplates.size(); ++i) {
            // ObstacleGenerator dereferences a template without testing it, so a null has to be
            // caught at load. The scope gives the position: the third entry is
            // obstaclesTemplates[2].
            if (!level.obstaclesTemplates[i]) {
                host::FieldScope scope(ctx, "obstaclesTemplates[" + std::to_string(i) + "]");
                ctx.Fail("a level's group template must not be null");
            }
        }
    });
}

void GenerationSettings::Describe(host::Fields<GenerationSettings>& f) {
    f.Add("startRoadPosition", &GenerationSettings::startRoadPosition)
        .Add("roadLength", &GenerationSettings::roadLength)
        .Add("startObstaclesPosition", &GenerationSettings::startObstaclesPosition)
        .Add("distanceBetweenObstacles", &GenerationSettings::distanceBetweenObstacles)
        .Add("levels", &GenerationSettings::levels)
        .Check([](GenerationSettings& s, host::LoadContext& ctx) {
            // Authored levels are fetched with at(), which throws for an index beyond a shorter
            // list. More than five levels pass.
            if (s.levels.size() < static_cast<std::size_t>(MinimumLevels)) {
                host::FieldScope scope(ctx, "levels");
                ctx.Fail("needs at least " + std::to_string(MinimumLevels) + " levels, has " +
                         std::to_string(s.levels.size()));
            }
            if (s.roadLength <= 0) {
                host::FieldScope scope(ctx, "roadLength");
                ctx.Fail("must be positive");
            }
            // This is both the gap between groups and the travel that triggers the next one; at 0
            // the groups would pile up in one spot.
            if (s.distanceBetweenObstacles <= 0) {
                host::FieldScope scope(ctx, "distanceBetweenObstacles");
                ctx.Fail("must be positive");
            }
        });
}

}  // namespace Quarro
