/*
 * Collects swallow events into a meter and, when it is full, runs a timed enlargement of the hole.
 * OnObstacleHit raises currentProgress and Update drains it; once it reaches 1, RunEffect sets
 * isIncreased, which keeps both of them off the meter while a tween runs it down. OnEffectEnd
 * clears the flag when that tween is done, and OnGamePreReset clears everything at once.
 */
#include "game/hole/hole_increaser.h"

#include <algorithm>

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/core/fields.h"
#include "host/core/time.h"
#include "host/tween/tweens.h"

namespace Quarro {

using host::Ease;
using Tessel::Bind;
using Tessel::Events;

// An effect keeps up to five sequences alive at once (grow, pulse, run-down, and the previous effect's
// shrink and fade); room for them up front keeps effects from allocating during play.
HoleIncreaser::HoleIncreaser() {
    sequences.reserve(8);
}

void HoleIncreaser::Describe(host::Fields<HoleIncreaser>& f) {
    f.Add("objectToEnable", &HoleIncreaser::objectToEnable)
        .Add("objectToDisable", &HoleIncreaser::objectToDisable)
        .Add("increaseCoefficient", &HoleIncreaser::increaseCoefficient)
        .Add("timeToLose", &HoleIncreaser::timeToLose)
        .Add("effectDuration", &HoleIncreaser::effectDuration)
        .Optional("effectScale", &HoleIncreaser::effectScale)
        .Add("imageProgress", &HoleIncreaser::imageProgress)
        .Add("holeMaterial", &HoleIncreaser::holeMaterial)
        .Check([](HoleIncreaser& h, host::LoadContext&) { h.ClampAuthoredValues(); });
}

void HoleIncreaser::ClampAuthoredValues() {
    increaseCoefficient = std::clamp(increaseCoefficient, 0.0f, 1.0f);
    timeToLose = std::max(timeToLose, 0.0f);
    effectDuration = std::max(effectDuration, 0.0f);
}

void HoleIncreaser::Awake() {
    subscriptions_.Add(Events::ObstacleHitLayerChanger, Bind<&HoleIncreaser::OnObstacleHit>(this));
    subscriptions_.Add(Events::GamePreReset, Bind<&HoleIncreaser::OnGamePreReset>(this));
}

void HoleIncreaser::OnObstacleHit() {
    if (isIncreased) return;
    // With a coefficient of 0.25, four swallows fill the meter if nothing drains between them; a
    // timeToLose of 2 s takes away 0.05 in a frame of 0.1 s.
    currentProgress += increaseCoefficient;
    if (currentProgress >= 1.0f) RunEffect();
}

void HoleIncreaser::Update() {
    if (!isIncreased) {
        // With no drain time the meter empties every idle frame: only swallows of one frame add up.
        const float drained =
            timeToLose > 0.0f ? currentProgress - host::Time::DeltaTime() / timeToLose : 0.0f;
        currentProgress = std::max(drained, 0.0f);
    }
    // Shown in both states, so the same image serves as fill meter and as countdown.
    if (host::Image* image = imageProgress.Get()) image->SetFillAmount(currentProgress);
}

void HoleIncreaser::RunEffect() {
    isIncreased = true;
    SetObjectsActive(objectToEnable, true);
    Sequence({Scale(effectScale, GrowTime).SetEase(Ease::OutBack)});
    // The pulse swings between 0 and 1 without end, so it needs an id by which OnEffectEnd can
    // stop it.
    Sequence({host::Tweens::Value(0.0f, 1.0f, PulseTime, [this](float v) { SetSaturation(v); })
                  .SetEase(Ease::InSine)})
        .SetLoops(host::kEndlessLoops, host::LoopType::Yoyo)
        .SetId(PulseId);
    // The steps run in order: the meter falls from 1 to 0, the flag clears, then the hole shrinks.
    // Swallows therefore count toward the next effect while the hole is still shrinking.
    Sequence({host::Tweens::Value(1.0f, 0.0f, effectDuration, [this](float v) { currentProgress = v; }),
              OnFinish([this] { OnEffectEnd(); }), Scale(1.0f, ShrinkTime).SetEase(Ease::InSine)});
}

void HoleIncreaser::OnEffectEnd() {
    isIncreased = false;
    // The pulse has to stop before the fade starts, as both write the same saturation value.
    KillSequence(PulseId, false);
    Sequence({host::Tweens::Value(1.0f, 0.0f, FadeTime, [this](float v) {
                  SetSaturation(v);
                  SetObjectsActive(objectToDisable, false);
              }).SetEase(Ease::InSine)});
}

void HoleIncreaser::OnGamePreReset() {
    // Killed first: a run-down, pulse or fade left running would overwrite the values reset below.
    KillSequences(false);
    SetObjectsActive(objectToDisable, false);
    isIncreased = false;
    currentProgress = 0.0f;
    SetScale(1.0f);
    SetSaturation(0.0f);
}

void HoleIncreaser::SetSaturation(float value) {
    if (holeMaterial) holeMaterial->SetFloat(ColorSaturationID, value);
}

void HoleIncreaser::SetObjectsActive(const std::vector<host::Handle<host::GameObject>>& objects,
                                     bool active) {
    for (const auto& handle : objects) {
        if (host::GameObject* o = handle.Get()) o->SetActive(active);
    }
}

}  // namespace Quarro
