// Writes a session's recording to its files as the frames make it. A frame only appends its lines to a
// queue that keeps its room (to a buffer of its own while the writer holds the queue, so that it never
// waits for the writer); a writer thread (after each frame, where there are no threads) appends
// them to the files, so no frame waits for the disk. A recording stops growing at MaxBytes, what a replay
// reads; the destructor writes everything queued before it returns.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/app/input_script.h"

namespace host {

class RecordingWriter {
  public:
    static constexpr std::size_t MaxBytes = InputScript::MaxBytes;
    static constexpr std::chrono::milliseconds WritePeriod{100};

    // Creates (or empties) every file; one that cannot be made is logged and left out.
    explicit RecordingWriter(const std::vector<std::filesystem::path>& files);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Whether any file takes the lines.
    bool Writing() const { return !files_.empty(); }
    // Queues whole lines. Past MaxBytes the recording ends there (logged once).
    void Append(std::string_view lines);
    // Waits until every line queued so far is in the files.
    void Flush();
    // Resting, the writer no longer looks for lines once a period (the window is away): queued lines
    // wake it instead.
    void SetResting(bool resting);
    std::size_t BytesQueued() const { return bytes_; }

  private:
    static constexpr std::size_t kQueueRoom = 256 * 1024;

    void StartWriter();
    void StopWriter();
    void RunWriter();
    bool WriteQueued();  // one pass; whether it wrote anything
    void HandHeld();     // the lines held back while the writer had the queue go to it
    void Write(const std::string& text);

    struct File {
        std::filesystem::path path;
        std::FILE* stream = nullptr;
        bool failed = false;
    };
    std::vector<File> files_;
    std::string held_;  // the frames' lines not yet in the queue (main thread)
    std::size_t bytes_ = 0;
    bool full_ = false;
    double lastReportMs_ = 0.0;  // the page: when a pass last reported a write

    std::mutex mutex_;
    std::condition_variable wake_;  // the writer's: work, a flush, the stop, the end of a rest
    std::condition_variable written_;
    bool resting_ = false;
    std::string queue_;
    std::string taken_;  // trades places with queue_, so both keep their room
    std::uint64_t queued_ = 0;
    std::uint64_t done_ = 0;
    bool stopping_ = false;
    bool flushRequested_ = false;
    std::thread writer_;
};

}  // namespace host
