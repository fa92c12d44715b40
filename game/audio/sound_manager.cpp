#include "game/audio/sound_manager.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void SoundManager::PlaySound(const host::AudioClip& clip) {
    host::AudioSource* s = source.Get();
    if (clip.Empty() || !s || !canPlay) return;
    s->clip = clip;
    s->Play();
}

void SoundManager::Awake() {
    Events::RequestClickSound + Bind<&SoundManager::OnClickSound>(this);
    Events::ShowStore + Bind<&SoundManager::OnClickSound>(this);
    Events::CloseStore + Bind<&SoundManager::OnClickSound>(this);
    Events::BallSkinSelected + Bind<&SoundManager::OnBallSkinSelected>(this);
    Events::HoleSkinSelected + Bind<&SoundManager::OnHoleSkinSelected>(this);
    Events::BallSkinUnlocked + Bind<&SoundManager::OnBallSkinUnlocked>(this);
    Events::HoleSkinUnlocked + Bind<&SoundManager::OnHoleSkinUnlocked>(this);
    Events::SkinUnlockFailed + Bind<&SoundManager::OnSkinUnlockFailed>(this);
    Events::ObstacleHitLayerChanger + Bind<&SoundManager::OnObstacleHit>(this);
    Events::GameSucceed + Bind<&SoundManager::OnGameSucceed>(this);
}

void SoundManager::OnDestroy() {
    Events::RequestClickSound - Bind<&SoundManager::OnClickSound>(this);
    Events::ShowStore - Bind<&SoundManager::OnClickSound>(this);
    Events::CloseStore - Bind<&SoundManager::OnClickSound>(this);
    Events::BallSkinSelected - Bind<&SoundManager::OnBallSkinSelected>(this);
    Events::HoleSkinSelected - Bind<&SoundManager::OnHoleSkinSelected>(this);
    Events::BallSkinUnlocked - Bind<&SoundManager::OnBallSkinUnlocked>(this);
    Events::HoleSkinUnlocked - Bind<&SoundManager::OnHoleSkinUnlocked>(this);
    Events::SkinUnlockFailed - Bind<&SoundManager::OnSkinUnlockFailed>(this);
    Events::ObstacleHitLayerChanger - Bind<&SoundManager::OnObstacleHit>(this);
    Events::GameSucceed - Bind<&SoundManager::OnGameSucceed>(this);
}

void SoundManager::Describe(host::Fields<SoundManager>& f) {
    f.Add("source", &SoundManager::source)
        .Optional("click", &SoundManager::click)
        .Optional("skinUnlocked", &SoundManager::skinUnlocked)
        .Optional("skinUnlockFailed", &SoundManager::skinUnlockFailed)
        .Optional("obstacle", &SoundManager::obstacle)
        .Optional("levelComplete", &SoundManager::levelComplete);
}

}  // namespace Quarro
