// An audio source on a scene object: it is given a clip and plays it on the mixer's one voice.
#pragma once

#include "host/audio/audio_clip.h"
#include "host/core/component.h"
#include "host/core/fields_fwd.h"

namespace host {

class AudioSource : public Component {
  public:
    AudioClip clip;       // authored, or set before Play
    float volume = 1.0f;  // 0 to 1

    // Starts the clip from its beginning, cutting off what plays; traced as "platform sound <clip>".
    // Without a clip nothing happens.
    void Play();

    static void Describe(Fields<AudioSource>& f);
};

void RegisterAudioComponents();

}  // namespace host
