/*
 * Plays a component's clip through the installed mixer, and declares its authored fields, both
 * optional, with a range check on the volume at load.
 */
#include "host/audio/audio_source.h"

#include "host/audio/audio_mixer.h"
#include "host/core/registry.h"
#include "host/platform/platform_trace.h"

namespace host {

void AudioSource::Play() {
    if (clip.Empty()) return;
    // Traced before the mixer is looked for, so the trace shows the clip even when no mixer is
    // installed.
    if (PlatformTraceOn()) TracePlatform("sound", {clip.Name()});
    if (AudioMixer::IsSet()) AudioMixer::Get().Play(clip, volume);
}

void AudioSource::Describe(Fields<AudioSource>& f) {
    f.Optional("clip", &AudioSource::clip)
        .Optional("volume", &AudioSource::volume)
        .Check([](AudioSource& s, LoadContext& ctx) {
            if (s.volume < 0.0f || s.volume > 1.0f) {
                FieldScope scope(ctx, "volume");
                ctx.Fail("expected a volume from 0 to 1");
            }
        });
}

void RegisterAudioComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace host
