// A mixer that opens no device and keeps what was played (headless runs and tests).
#pragma once

#include <string>
#include <vector>

#include "host/audio/audio_mixer.h"

namespace host {

class RecordingMixer final : public AudioMixer {
  public:
    void Play(const AudioClip& clip, float /*volume*/) override { played_.push_back(clip.Name()); }
    void SetResting(bool resting) override { resting_ = resting; }
    bool Resting() const { return resting_; }

    // Clip names in the order they were started; the last one is what the voice plays now.
    const std::vector<std::string>& Played() const { return played_; }
    void Clear() { played_.clear(); }

  private:
    std::vector<std::string> played_;
    bool resting_ = false;
};

}  // namespace host
