// Runs the platform's slow calls (D-Bus, starting a process and waiting for it) off the frame: jobs run
// in order on a thread of their own, and what each one hands back runs on the main thread at the next
// Poll, so that a slow notification server or launcher never holds a frame.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "host/core/frame_stage.h"

namespace host {

class PlatformWorker final : public FrameStage {
  public:
    // What a job hands back to run on the main thread; may be empty.
    using Completion = std::function<void()>;
    using Job = std::function<Completion()>;

    // OwnThread: the jobs run on the worker's thread. Caller: they run inside Poll, on the main thread
    // (where threads are not available, and in tests that want a frame to see its job done).
    enum class Mode { OwnThread, Caller };
#ifdef __EMSCRIPTEN__
    static constexpr Mode BuildMode = Mode::Caller;
#else
    static constexpr Mode BuildMode = Mode::OwnThread;
#endif

    explicit PlatformWorker(Mode mode = BuildMode);
    // Finishes the jobs already posted (their completions are dropped), then ends the thread.
    ~PlatformWorker() override;
    PlatformWorker(const PlatformWorker&) = delete;
    PlatformWorker& operator=(const PlatformWorker&) = delete;

    // Main thread. The job must not touch what the main thread changes: it works on copies.
    void Post(Job job);
    // Main thread, once a frame: runs the completions of the jobs finished since the last call.
    void Poll();
    // As a frame stage: Poll, first in the frame.
    void OnInput() override {
        Poll();
    }
    // Whether every posted job has finished and its completion run.
    bool Idle() const;
    // Main thread: waits until every posted job has finished, then runs their completions (tests, exit).
    void Drain();

  private:
    void Loop();
    // Fills taken_ with the completions to run now.
    void TakeDone();

    const Mode mode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    // Swapped with the lists below rather than copied: a frame with nothing to do allocates nothing.
    std::vector<Job> jobs_;
    std::vector<Completion> done_;
    std::vector<Job> batch_;         // the jobs being run
    std::vector<Completion> taken_;  // main thread: the completions being run
    int running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace host
