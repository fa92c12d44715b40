// The device every clip plays on: one voice, so a new clip cuts off the one before.
#pragma once

#include "host/audio/audio_clip.h"
#include "host/core/service_slot.h"

namespace host {

class AudioMixer : public InstalledService<AudioMixer> {
  public:
    virtual ~AudioMixer() = default;
    // Stops whatever plays and starts `clip` from its beginning at `volume` (0 to 1).
    virtual void Play(const AudioClip& clip, float volume) = 0;

    // What Get says when no mixer is installed (without one, an audio source plays nothing).
    static constexpr const char* kNotInstalled =
        "host::AudioMixer::Get(): no sound device installed. Call host::AudioMixer::Set() at start-up "
        "(SdlMixer in the window, SilentMixer headless, RecordingMixer in tests).\n";
};

}  // namespace host
