/*
 * Takes a session's lines from the frames and puts them into its files. Append fills queue_ under
 * mutex_, or held_ when the mutex is taken; the writer empties the queue and passes the text to
 * Write, which runs without the mutex. queued_ counts hand-overs to the queue, and done_ follows
 * it once they are written.
 */
#include "host/app/recording_writer.h"

#include <cerrno>
#include <cstring>

#include "host/core/log.h"

namespace host {

RecordingWriter::RecordingWriter(const std::vector<std::filesystem::path>& files) {
    queue_.reserve(kQueueRoom);
    taken_.reserve(kQueueRoom);
    held_.reserve(kQueueRoom);
    for (const std::filesystem::path& path : files) {
        std::error_code ignored;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
        std::FILE* stream = std::fopen(path.c_str(), "wb");
        if (!stream) {
            Log::Warning("recording",
                         "cannot write the recording " + path.string() + ": " + std::strerror(errno));
            continue;
        }
        files_.push_back({path, stream});
    }
    // Without an open file no thread runs, so the destructor has nothing to join and returns
    // early.
    if (!files_.empty()) StartWriter();
}

RecordingWriter::~RecordingWriter() {
    if (files_.empty()) return;
    StopWriter();
    for (File& file : files_) {
        if (std::fclose(file.stream) != 0 && !file.failed)
            Log::Warning("recording", "cannot finish the recording " + file.path.string());
    }
}

void RecordingWriter::Append(std::string_view lines) {
    if (files_.empty() || full_) return;
    // A batch that would cross the limit is dropped whole, so the files end on a complete line and
    // stay short enough for InputScript::Load.
    if (bytes_ + lines.size() > MaxBytes) {
        full_ = true;
        Log::Warning("recording", "the recording reached " + std::to_string(MaxBytes / (1024 * 1024)) +
                                      " MiB and ends here");
        return;
    }
    bytes_ += lines.size();
    // A frame never waits for the writer: while it holds the queue, the lines wait here for the next.
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock) {
        held_.append(lines);
        return;
    }
    // Older lines go first, or the file would hold frames out of order.
    if (!held_.empty()) {
        queue_.append(held_);
        held_.clear();
    }
    queue_.append(lines);
    ++queued_;
    // A running writer looks on its own: waking it would be a system call in the frame.
    const bool wake = resting_;
    lock.unlock();
    if (wake) wake_.notify_one();
}

void RecordingWriter::SetResting(bool resting) {
    {
        const std::lock_guard lock(mutex_);
        resting_ = resting;
    }
    // Ending a rest, this finishes the writer's untimed wait. Beginning one, the timed wait still
    // runs out its period, as its condition does not look at resting_.
    wake_.notify_one();
}

void RecordingWriter::HandHeld() {
    const std::lock_guard lock(mutex_);
    if (held_.empty()) return;
    queue_.append(held_);
    held_.clear();
    ++queued_;
}

void RecordingWriter::Write(const std::string& text) {
    for (File& file : files_) {
        // A file that failed once gets no more lines; the others go on.
        if (file.failed) continue;
        if (std::fwrite(text.data(), 1, text.size(), file.stream) != text.size() ||
            std::fflush(file.stream) != 0) {
            file.failed = true;
            Log::Warning("recording",
                         "cannot write the recording " + file.path.string() + ": " + std::strerror(errno));
        }
    }
}

}  // namespace host
