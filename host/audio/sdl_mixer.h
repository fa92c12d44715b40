// The sound device through SDL2_mixer, with one channel as the one voice. Clips are decoded on first use
// and kept. A device that cannot be opened is logged; the game is then silent.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "host/audio/audio_mixer.h"

struct Mix_Chunk;

namespace host {

class SdlMixer final : public AudioMixer {
  public:
    SdlMixer();
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    void Play(const AudioClip& clip, float volume) override;
    bool IsOpen() const { return open_; }
    // How many clips were handed to the device.
    int ClipsStarted() const { return clipsStarted_; }

  private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    Mix_Chunk* Chunk(const AudioClip& clip);

    bool open_ = false;
    int clipsStarted_ = 0;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;  // null: failed to decode
};

}  // namespace host
