/*
 * Turns one sighting of the scene into at most one finger action per call of Step, then remembers
 * the ball, the hole and the drag it sent, so that the next call can measure what that drag did.
 * Learning comes before the new action because it pairs the previous drag with the present
 * sighting. The waits count calls of Step, not seconds.
 */
#include "game/bot/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "game/bot/bot_planner.h"
#include "host/core/engine.h"
#include "host/core/time.h"

namespace Quarro {
namespace {

host::Vec2 AcrossAndAlong(host::Vec3 v) {
    return {v.x, v.z};
}

}  // namespace

std::span<const host::PointerInput> AutoplayBot::Step(const host::Engine& engine) {
    events_.clear();
    if (!view_.Read(engine, scene_)) return events_;
    Learn();
    // Cleared only once Learn has used it, so a frame that does not steer is later observed as a
    // zero drag.
    lastSent_ = host::Vec2(0.0f);

    switch (scene_.phase) {
        case PlayPhase::Ready:
            // A fresh level: lift the finger that tapped past the result screen, then touch to start.
            if (finger_.IsDown()) {
                finger_.Release(events_);
                // With 10 here, the next ten calls only count down and the eleventh presses.
                wait_ = FramesBeforeStart;
            } else if (wait_ > 0) {
                --wait_;
            } else {
                finger_.Press(events_);
            }
            break;
        case PlayPhase::Playing:
            if (!finger_.IsDown()) {
                finger_.Press(events_);  // touching again while playing only grips
            } else if (finger_.NeedsRegrip()) {
                finger_.Release(events_);
            } else {
                Steer();
            }
            break;
        case PlayPhase::Failed:
        case PlayPhase::Succeeded:
            WaitThenTap();
            break;
    }
    lastPhase_ = scene_.phase;
    lastLocal_ = AcrossAndAlong(scene_.holeLocal);
    lastBallZ_ = scene_.ball.z;
    seen_ = true;
    return events_;
}

void AutoplayBot::Play(host::Engine& engine) {
    for (const host::PointerInput& input : Step(engine)) engine.Context().pointers.Push(input);
}

void AutoplayBot::Learn() {
    // Both sightings must be from play: a hole moved by a level change says nothing about the
    // drag.
    if (!seen_ || lastPhase_ != PlayPhase::Playing || scene_.phase != PlayPhase::Playing) return;
    calibration_.Observe(lastSent_, lastLocal_, AcrossAndAlong(scene_.holeLocal), scene_.boundsMin,
                         scene_.boundsMax);
    const float dt = host::Time::DeltaTime();
    // Rolling from z 10.0 to 10.1 in 0.02 s gives 5 units per second. A zero time step or a broken
    // ball keeps the last speed.
    if (dt > 0.0f && !scene_.ballBroken) ballSpeed_ = (scene_.ball.z - lastBallZ_) / dt;
}

void AutoplayBot::WaitThenTap() {
    if (finger_.IsDown()) {
        finger_.Release(events_);
        wait_ = FramesOnResultScreen;
    } else if (wait_ > 0) {
        --wait_;
    } else {
        finger_.Press(events_);  // the tap past the screen; it is lifted on the fresh level
    }
}

void AutoplayBot::Steer() {
    const host::Vec2 local = AcrossAndAlong(scene_.holeLocal);
    // The scale starts at zero and is divided by below, so both axes must be known first.
    if (!calibration_.Known()) {
        lastSent_ = finger_.Drag(calibration_.Probe(local, scene_.boundsMin, scene_.boundsMax), events_);
        return;
    }
    const BotPlanner::Target target = BotPlanner::Choose(scene_, ballSpeed_);
    // The holder carries the rectangle along with the ball during the coming frame.
    const float holderZ = scene_.holder.z + std::max(ballSpeed_, 0.0f) * host::Time::DeltaTime();
    const host::Vec2 wanted =
        glm::clamp(host::Vec2(target.point.x - scene_.holder.x, target.point.y - holderZ), scene_.boundsMin,
                   scene_.boundsMax);
    // A hole 0.6 units short at 0.02 units per pixel asks for 30 pixels.
    const host::Vec2 pixels = (wanted - local) / calibration_.UnitsPerPixel();
    lastSent_ = finger_.Drag(pixels, events_);
}

}  // namespace Quarro
