/*
 * Plays a failure as one sequence of slowing, holding and speeding up, which the pre-reset can cut
 * short. Each change of speed goes through SetTimeScale, which keeps the time scale and the
 * physics step in proportion.
 */
#include "game/ball/slow_motion_manager.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/core/time.h"
#include "host/tween/tweens.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void SlowMotionManager::Awake() {
    initFixedDeltaTime = host::Time::FixedDeltaTime();
    subscriptions_.Add(Events::GamePreReset, Bind<&SlowMotionManager::OnGamePreReset>(this));
    subscriptions_.Add(Events::GameFailed, Bind<&SlowMotionManager::OnGameFailed>(this));
}

void SlowMotionManager::SetTimeScale(float scale) {
    host::Time::SetTimeScale(scale);
    // Scaled from the step saved in Awake, not the current one, so repeated calls don't compound:
    // 0.02 becomes 0.01 at half speed and 0.02 again at full.
    host::Time::SetFixedDeltaTime(initFixedDeltaTime * host::Time::TimeScale());
}

void SlowMotionManager::OnGamePreReset() {
    // Must come first, or a running tween would overwrite the normal speed on its next step.
    KillSequences(false);
    SetTimeScale(1.0f);
}

void SlowMotionManager::OnGameFailed() {
    const auto setScale = [this](float scale) { SetTimeScale(scale); };
    Sequence({host::Tweens::Value(1.0f, SlowScale, SlowDownDuration, setScale).SetEase(host::Ease::InSine)})
        .AppendInterval(HoldDuration)
        .Append(host::Tweens::Value(SlowScale, 1.0f, SpeedUpDuration, setScale).SetEase(host::Ease::InSine));
}

}  // namespace Quarro
