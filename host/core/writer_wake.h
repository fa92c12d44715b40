// How a writer thread waits for work queued by the frames. While the game runs it looks once a period,
// so that queueing work in a frame makes no system call; while the game is away (resting) it sleeps
// until work arrives, and queueing then wakes it. Stopping and flushing wake it at once either way.
// The owner's mutex guards the owner's queue and this state alike.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace host {

class WriterWake {
  public:
    WriterWake(std::mutex& mutex, std::chrono::milliseconds period) : mutex_(mutex), period_(period) {}

    // The writer's wait, with `lock` held on the owner's mutex: returns when `urgent()` (stop, flush),
    // at the latest after a period while running, or, resting, once `hasWork()` or the rest ends.
    template <typename Urgent, typename HasWork>
    void Wait(std::unique_lock<std::mutex>& lock, Urgent urgent, HasWork hasWork) {
        if (resting_) {
            cv_.wait(lock, [&] { return urgent() || hasWork() || !resting_; });
        } else {
            cv_.wait_for(lock, period_, urgent);
        }
        ++looks_;
    }

    // For work that waits to be tried again: returns when `urgent()`, or at `deadline`, resting or not.
    template <typename Urgent>
    void WaitUntil(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline,
                   Urgent urgent) {
        cv_.wait_until(lock, deadline, urgent);
        ++looks_;
    }

    // After queueing work with the lock held: whether WakeNow must follow once the lock is released.
    bool WakeForWork() const { return resting_; }
    // For what the writer must do at once (stop, flush), after setting it under the lock.
    void WakeNow() { cv_.notify_one(); }

    void SetResting(bool resting) {
        {
            const std::lock_guard lock(mutex_);
            resting_ = resting;
        }
        cv_.notify_one();
    }
    // How many times the writer has looked for work (for tests).
    std::uint64_t Looks() const {
        const std::lock_guard lock(mutex_);
        return looks_;
    }

  private:
    std::mutex& mutex_;
    const std::chrono::milliseconds period_;
    std::condition_variable cv_;
    bool resting_ = false;
    std::uint64_t looks_ = 0;
};

}  // namespace host
