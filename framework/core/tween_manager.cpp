#include "framework/core/tween_manager.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/tween/tweens.h"

namespace Tessel::Core {

void TweenManager::Setup() {
    Subscribe();
    InitializeTweening();
}

void TweenManager::Subscribe() {
    // A later engine in the same process (tests, tools) runs the set-up again: keep one subscription each.
    Events::ApplicationResumed - Bind<&TweenManager::OnApplicationResumed>();
    Events::ApplicationPaused - Bind<&TweenManager::OnApplicationPaused>();
    Events::ApplicationResumed + Bind<&TweenManager::OnApplicationResumed>();
    Events::ApplicationPaused + Bind<&TweenManager::OnApplicationPaused>();
}

void TweenManager::InitializeTweening() {
    host::TweenSettings settings;
    settings.safeMode = false;
    settings.logBehaviour = host::TweenLogBehaviour::ErrorsOnly;
    settings.defaultEase = host::Ease::Linear;
    settings.defaultIgnoreTimeScale = false;  // normal per-frame update in scaled time
    host::Tweens::Configure(settings);
    host::Tweens::SetCapacity(TweenCapacity, SequenceCapacity);
}

void TweenManager::OnApplicationPaused() {
    host::Tweens::PauseAll();
}

void TweenManager::OnApplicationResumed() {
    host::Tweens::PlayAll();
}

}  // namespace Tessel::Core
