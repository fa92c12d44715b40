// The device every clip plays on: one voice, so a new clip cuts off the one before.
#pragma once

#include "host/audio/audio_clip.h"

namespace host {

class AudioMixer {
  public:
    virtual ~AudioMixer() = default;
    // Stops whatever plays and starts `clip` from its beginning at `volume` (0 to 1).
    virtual void Play(const AudioClip& clip, float volume) = 0;

    // Installs the process-wide mixer (not owned); nullptr uninstalls it.
    static void Set(AudioMixer* mixer);
    // The installed mixer, or null: without one nothing is heard.
    static AudioMixer* Get();
};

}  // namespace host
