// Records a session as it plays: the header, then each frame's delta time, its input as script lines,
// changes of the surface's size and of the clock, and every second of play a checkpoint of the game's
// state. The lines go to a RecordingWriter; a frame formats them into buffers that keep their room.
//
// A session on the system's time runs on a clock that follows the frames (so that a replay meets the
// same times) and is set to the system's again, to the second, when the two drift apart: the device's
// clock was changed, or the game was away.
#pragma once

#include <chrono>
#include <string>

#include "host/app/checkpoint_source.h"
#include "host/app/frame_observer.h"
#include "host/app/recording_writer.h"
#include "host/core/frame_context.h"
#include "host/platform/manual_clock.h"

namespace host {

class SessionRecorder final : public FrameObserver {
  public:
    static constexpr float CheckpointSeconds = 1.0f;
    // How far the followed clock may drift from the system's before it is set again.
    static constexpr std::chrono::seconds ClockSlack{2};

    // `followed`: the session's clock, set again from the system's when they drift apart (null: the
    // clock follows the frames only). `fixedFrameTime`: frames of this length get no dt line.
    SessionRecorder(RecordingWriter& writer, CheckpointSource& checkpoints, ManualClock* followed,
                    float fixedFrameTime);

    // The header: `comment` lines (each written after "# "), then the directives.
    void Begin(const std::vector<std::string>& comment, const ScriptHeader& header);
    // The run ended before frame `frames`, with `summary` (one line of JSON).
    void Finish(int frames, std::string_view summary);

    bool RecordsInput() const override { return true; }
    void FrameStarts(Engine& engine, int frame, float delta) override;
    void Input(const ScriptEvent& event) override;
    std::optional<int> FrameDone(Engine& engine, int frame) override;

  private:
    void Line(const ScriptEvent& event);

    RecordingWriter& writer_;
    CheckpointSource& checkpoints_;
    ManualClock* followed_;
    float fixedFrameTime_;
    ScreenSize screen_{};  // the size the recording last noted
    float sinceCheckpoint_ = 0.0f;
    std::string line_;
    std::string digest_;
    ScriptEvent event_;
};

}  // namespace host
