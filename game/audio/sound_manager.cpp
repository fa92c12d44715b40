/*
 * Answers game events with sounds: Awake ties each event to a handler, the handler passes one
 * authored clip to PlaySound, and PlaySound loads it into the source and starts it. A click
 * request, opening the store and closing it share one handler, so they sound alike.
 */
#include "game/audio/sound_manager.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/core/fields.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void SoundManager::PlaySound(const host::AudioClip& clip) {
    host::AudioSource* s = source.Get();
    if (clip.Empty() || !s || !canPlay) return;
    // The clip goes in first because Play takes no argument and starts what the source holds.
    s->clip = clip;
    s->Play();
}

// The ten calls match the count in Subscriptions<10>, so a new event here needs that number raised
// too.
void SoundManager::Awake() {
    subscriptions_.Add(Events::RequestClickSound, Bind<&SoundManager::OnClickSound>(this));
    subscriptions_.Add(Events::ShowStore, Bind<&SoundManager::OnClickSound>(this));
    subscriptions_.Add(Events::CloseStore, Bind<&SoundManager::OnClickSound>(this));
    subscriptions_.Add(Events::BallSkinSelected, Bind<&SoundManager::OnBallSkinSelected>(this));
    subscriptions_.Add(Events::HoleSkinSelected, Bind<&SoundManager::OnHoleSkinSelected>(this));
    subscriptions_.Add(Events::BallSkinUnlocked, Bind<&SoundManager::OnBallSkinUnlocked>(this));
    subscriptions_.Add(Events::HoleSkinUnlocked, Bind<&SoundManager::OnHoleSkinUnlocked>(this));
    subscriptions_.Add(Events::SkinUnlockFailed, Bind<&SoundManager::OnSkinUnlockFailed>(this));
    subscriptions_.Add(Events::ObstacleHitLayerChanger, Bind<&SoundManager::OnObstacleHit>(this));
    subscriptions_.Add(Events::GameSucceed, Bind<&SoundManager::OnGameSucceed>(this));
}

void SoundManager::Describe(host::Fields<SoundManager>& f) {
    // Just the source is required; a clip left out of the data silences its own events and no
    // others.
    f.Add("source", &SoundManager::source)
        .Optional("click", &SoundManager::click)
        .Optional("skinUnlocked", &SoundManager::skinUnlocked)
        .Optional("skinUnlockFailed", &SoundManager::skinUnlockFailed)
        .Optional("obstacle", &SoundManager::obstacle)
        .Optional("levelComplete", &SoundManager::levelComplete);
}

}  // namespace Quarro
