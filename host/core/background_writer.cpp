/*
 * Moves queued work through one shared step, RunPass, whether the writer's thread, Flush, Stop or
 * DrainNow asks for it. Progress is two running totals under mutex_, queued_ and done_, whose
 * difference is what is left to write. A failed pass sets failing_ and a retry time, which later
 * passes respect unless told to go now. After Stop, Flush and DrainNow run no pass.
 */
#include "host/core/background_writer.h"

#include <algorithm>
#include <optional>

#include "host/core/deferred_writes.h"

namespace host {

using Clock = std::chrono::steady_clock;

BackgroundWriter::BackgroundWriter(Timing timing, Mode mode) : timing_(timing), mode_(mode) {
    // Called on the thread that runs the pass, so the entry goes in under the lock, and logged_ is
    // raised after it for the owner's check.
    sink_ = [this](LogEntry entry) {
        const std::lock_guard lock(mutex_);
        log_.push_back(std::move(entry));
        logged_.store(true, std::memory_order_release);
    };
}

BackgroundWriter::~BackgroundWriter() {
    Stop(std::chrono::milliseconds(0));
}

void BackgroundWriter::Start(Pass pass) {
    pass_ = std::move(pass);
    started_ = true;
    if (mode_ == Mode::OwnThread) {
        thread_ = std::thread([this] { RunThread(); });
    } else {
        DeferredWrites::Add(this, [this] { return DrainNow(); });
    }
}

std::uint64_t BackgroundWriter::Unwritten() const {
    const std::lock_guard lock(mutex_);
    return queued_ - done_;
}

void BackgroundWriter::SetResting(bool resting) {
    {
        const std::lock_guard lock(mutex_);
        resting_ = resting;
    }
    cv_.notify_one();
}

std::uint64_t BackgroundWriter::Looks() const {
    const std::lock_guard lock(mutex_);
    return looks_;
}

bool BackgroundWriter::Flush() {
    if (!started_ || stopped_) return Unwritten() == 0;
    if (mode_ == Mode::Caller) {
        RunPassLogged(true);
        return Unwritten() == 0;
    }
    std::unique_lock lock(mutex_);
    // Work queued during the wait does not prolong it but still counts in the result: with 5
    // queued at entry and a sixth added meanwhile, done_ reaching 5 ends the wait and returns
    // false.
    const std::uint64_t target = queued_;
    const std::uint64_t attempts = attempts_;
    flushRequested_ = true;
    cv_.notify_one();
    wrote_.wait(lock, [&] { return done_ >= target || (failing_ && attempts_ > attempts); });
    return done_ == queued_;
}

bool BackgroundWriter::Stop(std::chrono::milliseconds patience) {
    if (!started_ || stopped_) return Unwritten() == 0;
    stopped_ = true;
    if (mode_ == Mode::OwnThread) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            patience_ = patience;
        }
        cv_.notify_one();
        thread_.join();  // the thread writes what is queued before it ends
    } else {
        DeferredWrites::Remove(this);
        const auto giveUpAt = Clock::now() + patience;
        RunPassLogged(true);
        while (Failing() && Clock::now() < giveUpAt) {
            // RunPass refuses a try that is not yet due. With 120 ms of patience and a 50 ms first
            // pause, instant failures happen at 0 and 50 ms; the next try is due at 150, so the
            // loop gives up at 120.
            std::this_thread::sleep_until(std::min(retryAt_, giveUpAt));
            RunPassLogged(false);
        }
    }
    return Unwritten() == 0;
}

bool BackgroundWriter::DrainNow() {
    if (mode_ != Mode::Caller || !started_ || stopped_) return false;
    return RunPassLogged(false);
}

bool BackgroundWriter::RunPassLogged(bool now) {
    Log::SetThreadSink(&sink_);
    const bool wrote = RunPass(now);
    Log::SetThreadSink(nullptr);
    return wrote;
}

bool BackgroundWriter::RunPass(bool now) {
    {
        const std::lock_guard lock(mutex_);
        if (!failing_ && queued_ == done_) return false;
    }
    if (!now && Failing() && Clock::now() < retryAt_) return false;
    // Runs without mutex_, which the pass locks itself through Take; holding it here would
    // deadlock.
    const Outcome outcome = pass_();
    if (outcome.failed) {
        // failing_ still holds the previous outcome here, so a first failure starts at firstRetry
        // and repeats double it: 50, 100, 200, 400, 800, then 1000 ms with the defaults.
        retryPause_ = Failing() ? std::min(2 * retryPause_, timing_.longestRetry) : timing_.firstRetry;
        retryAt_ = Clock::now() + retryPause_;
    }
    {
        const std::lock_guard lock(mutex_);
        done_ += outcome.written;
        ++attempts_;
        failing_ = outcome.failed;
    }
    wrote_.notify_all();
    return outcome.written > 0;
}

void BackgroundWriter::RunThread() {
    Log::SetThreadSink(&sink_);
    std::optional<Clock::time_point> giveUpAt;
    for (;;) {
        bool urgent = false;
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            if (failing_) {
                // Past the first look after the stop, the pause before the next try runs out.
                cv_.wait_until(lock, retryAt_, [&] { return flushRequested_ || (stopping_ && !giveUpAt); });
            } else if (resting_) {
                cv_.wait(lock, [&] { return stopping_ || flushRequested_ || queued_ != done_ || !resting_; });
            } else {
                cv_.wait_for(lock, timing_.period, [&] { return stopping_ || flushRequested_; });
            }
            ++looks_;
            urgent = flushRequested_;
            flushRequested_ = false;
            stopping = stopping_;
            if (stopping && !giveUpAt) {
                giveUpAt = Clock::now() + patience_;
                urgent = true;
            }
        }
        RunPass(urgent);
        // Tested after the pass, so even zero patience gets one try.
        if (stopping && (!Failing() || Clock::now() >= *giveUpAt)) break;
    }
    Log::SetThreadSink(nullptr);
}

void BackgroundWriter::MoveLogOn() {
    std::vector<LogEntry> entries;
    {
        const std::lock_guard lock(mutex_);
        // Swapping and clearing the flag under one lock means an entry added later raises the flag
        // again and is not missed.
        entries.swap(log_);
        logged_.store(false, std::memory_order_relaxed);
    }
    for (const LogEntry& e : entries) Log::Add(e);
}

}  // namespace host
