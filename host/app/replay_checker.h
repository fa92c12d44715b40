// Compares a replay with its recording: after each frame that the recording has a checkpoint for, the
// game's digest must be the recorded one. The first that differs ends the replay with ExitDeparted and
// a message naming the frame and each value that differs, expected and found.
#pragma once

#include <string>
#include <string_view>

#include "host/app/checkpoint_source.h"
#include "host/app/frame_observer.h"

namespace host {

class ReplayChecker final : public FrameObserver {
  public:
    static constexpr int ExitDeparted = 3;

    ReplayChecker(const InputScript& recording, CheckpointSource& checkpoints)
        : recording_(recording), checkpoints_(checkpoints) {}

    std::optional<int> FrameDone(Engine& engine, int frame) override;

    int Checked() const { return checked_; }
    // Empty while the replay keeps to the recording.
    const std::string& Departure() const { return departure_; }

    // "level expected 3, found 2; ball_z expected 12.5, found 12.7" for two digests of name=value words
    // (a word without "=" counts whole); empty when they agree.
    static std::string Differences(std::string_view expected, std::string_view found);

  private:
    const InputScript& recording_;
    CheckpointSource& checkpoints_;
    std::string digest_;
    std::string departure_;
    int checked_ = 0;
};

}  // namespace host
