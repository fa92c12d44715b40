// A mixer that opens no device and keeps only the count and the last clip, so that long headless runs
// neither grow nor allocate per sound.
#pragma once

#include <string>

#include "host/audio/audio_mixer.h"

namespace host {

class SilentMixer final : public AudioMixer {
  public:
    void Play(const AudioClip& clip, float /*volume*/) override {
        ++plays_;
        last_.assign(clip.path);
    }
    long long Plays() const { return plays_; }
    const std::string& Last() const { return last_; }

  private:
    long long plays_ = 0;
    std::string last_;
};

}  // namespace host
