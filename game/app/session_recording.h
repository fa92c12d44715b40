// A run's recording: the files it goes to (the data folder's recordings/ for a window's session, and
// --record's), its header (the version, the assets' fingerprint, the seed, the start clock and the save
// file's values), and the recorder the frame loop tells of every frame.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/game_checkpoints.h"
#include "host/app/input_script.h"
#include "host/app/recording_folder.h"
#include "host/app/recording_writer.h"
#include "host/app/session_recorder.h"
#include "host/platform/clock.h"

namespace Quarro {

class GameSession;
struct RunRequest;

class SessionRecording {
  public:
    // The clock a recorded session starts at: --clock, else now to the second.
    static host::Clock::TimePoint StartClock(const RunRequest& request);

    // `inDataFolder`: the session also goes to the data folder's recordings (a window's or a page's
    // session). `startState`: the save file's values and reminders as the session opened it.
    SessionRecording(GameSession& session, const RunRequest& request, host::Clock::TimePoint start,
                     const host::ScriptHeader& startState, bool inDataFolder);
    ~SessionRecording();

    host::FrameObserver& Observer() { return *recorder_; }
    host::RecordingWriter& Writer() { return *writer_; }
    // The run ended before frame `frames` with `summary`; the files are complete when this returns.
    void Finish(int frames, const std::string& summary);
    // The data folder's recording of this session (empty when it has none).
    const std::filesystem::path& FolderFile() const { return folderFile_; }

  private:
    std::optional<host::RecordingFolder> folder_;
    std::filesystem::path folderFile_;
    GameCheckpoints checkpoints_;
    std::unique_ptr<host::RecordingWriter> writer_;
    std::unique_ptr<host::SessionRecorder> recorder_;
    bool finished_ = false;
};

}  // namespace Quarro
