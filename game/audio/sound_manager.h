// The game's sound effects: named events answered by authored clips, all played on one source, so a new
// effect cuts off the one before and of several in a frame the last is heard.
#pragma once

#include "framework/events/subscriptions.h"
#include "host/audio/audio_clip.h"
#include "host/audio/audio_source.h"
#include "host/core/component.h"
#include "host/core/fields_fwd.h"

namespace Quarro {

class SoundManager : public host::Component {
  public:
    host::Handle<host::AudioSource> source;  // authored
    host::AudioClip click;                   // authored
    host::AudioClip skinUnlocked;            // authored
    host::AudioClip skinUnlockFailed;        // authored
    host::AudioClip obstacle;                // authored
    host::AudioClip levelComplete;           // authored
    // Whether effects may start; the settings screen sets it from the player's choice.
    bool canPlay = true;

    // Nothing without the clip, the source or canPlay: a sound already playing goes on.
    void PlaySound(const host::AudioClip& clip);

    void OnClickSound() { PlaySound(click); }
    void OnBallSkinSelected(int) { PlaySound(click); }
    void OnHoleSkinSelected(int) { PlaySound(click); }
    void OnBallSkinUnlocked(int) { PlaySound(skinUnlocked); }
    void OnHoleSkinUnlocked(int) { PlaySound(skinUnlocked); }
    void OnSkinUnlockFailed() { PlaySound(skinUnlockFailed); }
    void OnObstacleHit() { PlaySound(obstacle); }
    void OnGameSucceed() { PlaySound(levelComplete); }

    static void Describe(host::Fields<SoundManager>& f);

  protected:
    void Awake() override;

  private:
    Tessel::Subscriptions<10> subscriptions_;
};

}  // namespace Quarro
