/*
 * Carries jobs from Post through jobs_ to batch_, where they run with the mutex released, and
 * their non-empty completions through done_ to taken_, which Poll runs. With OwnThread, Loop does
 * the first half; with Caller there is no thread and TakeDone runs the jobs itself. mutex_ guards
 * jobs_, done_, running_ and stopping_, while batch_ belongs to whichever side runs the jobs.
 */
#include "host/platform/platform_worker.h"

#include <exception>
#include <string>

#include "host/core/log.h"

namespace host {
namespace {

// A job that throws a std::exception counts as finished, with nothing to hand back.
PlatformWorker::Completion RunGuarded(const PlatformWorker::Job& job) {
    try {
        return job();
    } catch (const std::exception& e) {
        Log::Error("platform", std::string("a platform call failed: ") + e.what());
    }
    return {};
}

}  // namespace

PlatformWorker::PlatformWorker(Mode mode) : mode_(mode) {
    if (mode_ == Mode::OwnThread) thread_ = std::thread([this] { Loop(); });
}

PlatformWorker::~PlatformWorker() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void PlatformWorker::Post(Job job) {
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void PlatformWorker::Loop() {
    // The log belongs to the main thread: the worker's entries reach it with the completions.
    Log::ThreadSink sink = [this](LogEntry entry) {
        const std::lock_guard lock(mutex_);
        done_.push_back([entry = std::move(entry)] { Log::Add(entry); });
    };
    Log::SetThreadSink(&sink);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) break;  // stopping, with every job done
        batch_.swap(jobs_);
        // Counted under the same lock as the swap, or Idle could see an empty jobs_ while a batch
        // is still to run.
        running_ = static_cast<int>(batch_.size());
        lock.unlock();
        for (Job& job : batch_) {
            // Runs unlocked: a job that logs enters the sink, which takes mutex_ itself.
            Completion completion = RunGuarded(job);
            const std::lock_guard done(mutex_);
            // The count and the completion change under one lock, so Idle never sees the job
            // finished with its result still missing.
            --running_;
            if (completion) done_.push_back(std::move(completion));
        }
        batch_.clear();
        lock.lock();
        finished_.notify_all();
    }
    lock.unlock();
    // The sink is a local of this function and must be uninstalled before it goes.
    Log::SetThreadSink(nullptr);
}

void PlatformWorker::TakeDone() {
    if (mode_ == Mode::Caller) {
        {
            const std::lock_guard lock(mutex_);
            batch_.swap(jobs_);
        }
        for (Job& job : batch_) {
            if (Completion completion = RunGuarded(job)) taken_.push_back(std::move(completion));
        }
        batch_.clear();
        return;
    }
    const std::lock_guard lock(mutex_);
    taken_.swap(done_);
}

void PlatformWorker::Poll() {
    TakeDone();
    // Completions may post again; those run at a later Poll.
    std::vector<Completion> running;
    running.swap(taken_);
    for (Completion& completion : running) {
        try {
            completion();
        } catch (const std::exception& e) {
            Log::Error("platform", std::string("a platform result could not be taken: ") + e.what());
        }
    }
    running.clear();
    if (taken_.empty()) taken_.swap(running);  // keeps the capacity
}

bool PlatformWorker::Idle() const {
    const std::lock_guard lock(mutex_);
    return jobs_.empty() && done_.empty() && running_ == 0;
}

void PlatformWorker::Drain() {
    // A completion may post again: keep going until nothing is left.
    while (!Idle()) {
        if (mode_ == Mode::OwnThread) {
            std::unique_lock lock(mutex_);
            // Waits for the jobs alone, because done_ is emptied only by the Poll below.
            finished_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
        }
        Poll();
    }
}

}  // namespace host
