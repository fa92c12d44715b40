// What gets the game's writes (the save file's, the analytics log's) off the frame. The owner queues work
// under the writer's lock; a pass of the owner's takes what is queued and writes it, on a thread of the
// writer's own, or, in a build without threads, on the main thread after each frame (DeferredWrites),
// so that a frame never waits for a file.
//
// A running thread looks for work once a period, so that queueing in a frame makes no system call; while
// the game is away (resting) it sleeps until work is queued, and queueing then wakes it. A pass that
// fails keeps its work, and the writer tries again after a pause that doubles from the first to the
// longest; Flush and Stop try at once. What the writer thread logs is kept and handed to the log (which
// belongs to the main thread) by HandOverLog.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "host/core/log.h"

namespace host {

class BackgroundWriter {
  public:
    // Own thread: passes run on the writer's thread. Caller: no thread; passes run in DrainNow, which
    // the page's frame driver calls after each frame (DeferredWrites::RunAll), and in Flush and Stop.
    enum class Mode { OwnThread, Caller };
#ifdef __EMSCRIPTEN__
    static constexpr Mode BuildMode = Mode::Caller;  // the page has no threads
#else
    static constexpr Mode BuildMode = Mode::OwnThread;
#endif

    struct Timing {
        std::chrono::milliseconds period;  // how often a running thread looks for work
        std::chrono::milliseconds firstRetry{50};
        std::chrono::milliseconds longestRetry{1000};
    };
    // What a pass did: how many queued items are now written (items of earlier passes included), and
    // whether some could not be written and are kept for the next try.
    struct Outcome {
        std::uint64_t written = 0;
        bool failed = false;
    };
    using Pass = std::function<Outcome()>;

    BackgroundWriter(Timing timing, Mode mode);
    ~BackgroundWriter();  // stops, with no patience for failing work
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Starts taking work: `pass` runs on the writer from now on, until Stop.
    void Start(Pass pass);

    // Queues work: runs `put` with the lock held and counts `count` items more.
    template <typename Put>
    void Queue(std::uint64_t count, Put&& put) {
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            put();
            queued_ += count;
            wake = resting_;
        }
        // A running thread is not woken: that is a system call in the frame, and it looks on its own.
        if (wake) cv_.notify_one();
    }
    // For the pass: runs `take` with the lock held; returns how many items were queued since the last take.
    template <typename Taking>
    std::uint64_t Take(Taking&& take) {
        const std::lock_guard lock(mutex_);
        take();
        const std::uint64_t count = queued_ - taken_;
        taken_ = queued_;
        return count;
    }

    // Waits until everything queued so far is written, or until a pass has tried once more and failed.
    // True when everything is written.
    bool Flush();
    // Stops once everything queued is written, or, failing, after trying for `patience`. True when
    // nothing is left unwritten. Later calls only answer that.
    bool Stop(std::chrono::milliseconds patience);
    // Caller mode: one pass now, unless a failed one's pause is still running. Nothing with a thread.
    // True when it wrote something.
    bool DrainNow();

    // A pass failed and its work waits to be tried again.
    bool Failing() const {
        return failing_.load(std::memory_order_relaxed);
    }
    // Items queued and not yet written.
    std::uint64_t Unwritten() const;

    // Resting, the thread no longer looks once a period; queueing wakes it. Work queued is written at once.
    void SetResting(bool resting);
    // How many times the thread has looked for work (for tests).
    std::uint64_t Looks() const;

    // Main thread: passes on what the writer logged, in order.
    void HandOverLog() {
        if (logged_.load(std::memory_order_acquire)) MoveLogOn();
    }

  private:
    void RunThread();
    // Runs the pass unless nothing waits, or a failed pass's pause still runs and `now` is not set.
    // True when it wrote something.
    bool RunPass(bool now);
    bool RunPassLogged(bool now);  // RunPass with the writer's log sink, on the caller's thread
    void MoveLogOn();

    const Timing timing_;
    const Mode mode_;
    Pass pass_;

    mutable std::mutex mutex_;
    std::condition_variable cv_;     // wakes the thread
    std::condition_variable wrote_;  // wakes Flush
    std::uint64_t queued_ = 0;
    std::uint64_t taken_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t attempts_ = 0;  // passes that wrote or failed, for Flush to tell a failure from a wait
    bool resting_ = false;
    bool stopping_ = false;
    bool flushRequested_ = false;
    std::uint64_t looks_ = 0;
    std::atomic<bool> failing_ = false;
    // The writer's own: when a failing pass is tried next.
    std::chrono::milliseconds retryPause_{0};
    std::chrono::steady_clock::time_point retryAt_{};
    std::chrono::milliseconds patience_{0};

    std::vector<LogEntry> log_;
    std::atomic<bool> logged_ = false;  // log_ has entries: the owner checks it without the lock
    Log::ThreadSink sink_;

    bool started_ = false;
    bool stopped_ = false;
    std::thread thread_;
};

}  // namespace host
