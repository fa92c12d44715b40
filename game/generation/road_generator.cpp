/*
 * Keeps road laid ahead of the ball: a reset lays two segments, and Update adds one whenever the
 * ball has moved more than a road length past the last mark.
 */
#include "game/generation/road_generator.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "framework/pool/pools_manager.h"
#include "game/ball/player.h"
#include "game/generation/generation_manager.h"
#include "game/generation/road.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void RoadGenerator::Awake() {
    subscriptions_.Add(Events::GamePostReset, Bind<&RoadGenerator::OnGamePostReset>(this));
}

void RoadGenerator::OnGamePostReset() {
    // Starting at 0 with length 50 and the ball at 0, segments lie at 0 and 50, and the one at 100
    // follows once the ball passes 50.
    playerLastPosition = Player::BallZ() + static_cast<float>(GenerationManager::GetStartRoadPosition());
    generationPosition = GenerationManager::GetStartRoadPosition();
    Generate();
    Generate();
}

void RoadGenerator::Generate() {
    const float z = static_cast<float>(generationPosition);
    Tessel::Pool::PoolsManager::RetrieveElement<Road>([z](Road* road) {
        road->SetPosition({0.0f, 0.0f, z});
    });
    generationPosition += GenerationManager::GetRoadLength();
}

bool RoadGenerator::IsNeedGeneration() const {
    return Player::BallZ() > playerLastPosition + static_cast<float>(GenerationManager::GetRoadLength());
}

void RoadGenerator::Update() {
    if (IsNeedGeneration()) {
        // The mark moves to the ball, not by one length, so a long jump in one frame still adds a
        // single segment.
        playerLastPosition = Player::BallZ();
        Generate();
    }
}

}  // namespace Quarro
