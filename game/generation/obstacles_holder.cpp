/*
 * Fills a group with pooled obstacles of one kind at authored offsets, and removes the group when
 * the game resets. Describe checks the authored data on loading; Start launches the spawning
 * routine, which signals each obstacle as it is placed and then the end of spawning. GamePreReset
 * leads to DestroyObject, which ends the subscription and the routine before the object goes.
 */
#include "game/generation/obstacles_holder.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/generation/obstacle_factory.h"
#include "game/generation/obstacle_kinds.h"
#include "game/hole/obstacle.h"
#include "host/core/engine.h"
#include "host/core/fields.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void ObstaclesHolder::Describe(host::Fields<ObstaclesHolder>& f) {
    f.Add("obstaclesType", &ObstaclesHolder::obstaclesType)
        .Add("positions", &ObstaclesHolder::positions)
        .Add("rotations", &ObstaclesHolder::rotations)
        .Check([](ObstaclesHolder& h, host::LoadContext& ctx) {
            const int type = static_cast<int>(h.obstaclesType);
            if (!IsObstacleType(type)) {
                host::FieldScope scope(ctx, "obstaclesType");
                ctx.Fail("unknown obstacle type " + std::to_string(type) + " (0 to " +
                         std::to_string(ObstacleTypeCount - 1) + ")");
            }
            // GenerateObstacles counts by positions and indexes rotations with the same i, so a
            // shorter rotations list would be read past its end.
            if (h.positions.size() != h.rotations.size()) {
                host::FieldScope scope(ctx, "rotations");
                ctx.Fail("has " + std::to_string(h.rotations.size()) + " entries but positions has " +
                         std::to_string(h.positions.size()));
            }
        });
}

void ObstaclesHolder::Start() {
    StartRoutine(GenerateObstacles());
    subscriptions_.Add(Events::GamePreReset, Bind<&ObstaclesHolder::OnGamePreReset>(this));
}

host::Routine ObstaclesHolder::GenerateObstacles() {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Equality makes the routine wait once, not after every 30: with 70 positions, 30
        // obstacles come in the first frame and the other 40 together in the next.
        if (i == static_cast<std::size_t>(maxGeneratedObstaclesInOneFrame)) co_await host::WaitForNextFrame{};
        Obstacle* obstacle = ObstacleFactory::GetObstacle(obstaclesType);
        // The offset is added in world axes, so turning the group beforehand would not turn its
        // layout.
        obstacle->SetPosition(GetPosition() + positions[i]);
        obstacle->SetLocalRotation(rotations[i]);
        obstacle->SleepUntilReached();
        if (onObstacleSpawned.Size() > 0) onObstacleSpawned.Emit(obstacle->GetTransform());
    }
    // With no positions the loop is skipped and this signal still goes out, so a listener waiting
    // for it is not left waiting.
    if (onObstaclesSpawnFinished.Size() > 0) onObstaclesSpawnFinished.Emit();
}

void ObstaclesHolder::OnGamePreReset() {
    DestroyObject();
}

void ObstaclesHolder::DestroyObject() {
    subscriptions_.Clear();
    // The object only goes at the end of the frame, and a spawning routine waiting for the next frame
    // would resume before that: it would place obstacles into the new attempt that no reset takes back.
    StopAllRoutines();
    host::Destroy(Object());
}

}  // namespace Quarro
