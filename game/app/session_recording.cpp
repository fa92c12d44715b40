/*
 * Assembles a session's recording: the constructor picks the files, connects writer and recorder,
 * and writes the header before any frame is reported. The recorder then serves as the frame
 * observer until Finish closes the files, and the destructor covers a run that never got that far.
 */
#include "game/app/session_recording.h"

#include <algorithm>
#include <cstdlib>

#include "game/app/game_session.h"
#include "game/app/runners.h"
#include "host/app/asset_fingerprint.h"
#include "host/app/command_line.h"
#include "host/platform/local_time.h"

namespace Quarro {

host::Clock::TimePoint SessionRecording::StartClock(const RunRequest& request) {
    // Rounds to the nearest second, not down: 10:00:00.6 becomes 10:00:01.
    if (const std::optional<host::Clock::TimePoint> start = ClockStart(request))
        return std::chrono::round<std::chrono::seconds>(*start);
    return std::chrono::round<std::chrono::seconds>(std::chrono::system_clock::now());
}

SessionRecording::SessionRecording(GameSession& session, const RunRequest& request,
                                   host::Clock::TimePoint start, const host::ScriptHeader& startState,
                                   bool inDataFolder)
    : checkpoints_(session.Engine()) {
    // Both destinations can apply at once, and one writer then serves both files.
    std::vector<std::filesystem::path> files;
    if (inDataFolder) {
        folder_.emplace(request.dataDir);
        folderFile_ = folder_->NewSession(start);
        files.push_back(folderFile_);
    }
    if (request.commandLine.record) files.push_back(*request.commandLine.record);
    writer_ = std::make_unique<host::RecordingWriter>(files);
    // Only a clock on the system's time follows it: --clock and a script's clock lines set their own.
    host::ManualClock* followed = ClockStart(request) ? nullptr : session.FrameClock();
    recorder_ =
        std::make_unique<host::SessionRecorder>(*writer_, checkpoints_, followed, GameSession::FrameTime);

    host::ScriptHeader header;
    header.version = std::string(host::CommandLine::ProgramVersion());
    header.assets = host::AssetFingerprint(request.assetRoot);
    header.seed = request.seed;
    header.clock = host::FormatLocalDateTime(start);
    header.save = startState.save;
    header.reminders = startState.reminders;
    // Sorting by key makes the header independent of the order in which the values were read.
    std::sort(header.save.begin(), header.save.end(),
              [](const host::SavedValue& a, const host::SavedValue& b) { return a.key < b.key; });
    const char* zone = std::getenv("TZ");
    recorder_->Begin({"A Quarro session, as it was played. Play it again with: quarro --replay FILE",
                      std::string("Local time zone: ") + (zone ? zone : "the system's")},
                     header);
}

SessionRecording::~SessionRecording() {
    // After Finish the writer is null, so the flag keeps this from dereferencing it.
    if (!finished_) writer_->Flush();
}

// Call this once, last: Observer() and Writer() must not be used afterwards. The files are closed
// before old sessions are pruned, and the prune is told which file belongs to this session.
void SessionRecording::Finish(int frames, const std::string& summary) {
    finished_ = true;
    recorder_->Finish(frames, summary);
    writer_.reset();  // closes the files
    if (folder_) folder_->Prune(host::RecordingFolder::KeptSessions, folderFile_);
}

}  // namespace Quarro
