/*
 * Keeps the process-wide mixer in a service slot and reports an empty slot as null.
 */
#include "host/audio/audio_mixer.h"

#include "host/core/service_slot.h"

namespace host {

void AudioMixer::Set(AudioMixer* mixer) {
    ServiceSlot<AudioMixer>::Set(mixer);
}

AudioMixer* AudioMixer::Get() {
    return ServiceSlot<AudioMixer>::IsSet() ? &ServiceSlot<AudioMixer>::Get("") : nullptr;
}

}  // namespace host
