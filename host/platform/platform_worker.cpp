#include "host/platform/platform_worker.h"

#include <exception>
#include <string>

#include "host/core/log.h"

namespace host {
namespace {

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
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++running_;
        lock.unlock();
        Completion completion = RunGuarded(job);
        lock.lock();
        --running_;
        if (completion) done_.push_back(std::move(completion));
        finished_.notify_all();
    }
    lock.unlock();
    Log::SetThreadSink(nullptr);
}

std::deque<PlatformWorker::Completion> PlatformWorker::TakeDone() {
    std::deque<Completion> done;
    if (mode_ == Mode::Caller) {
        std::deque<Job> jobs;
        {
            const std::lock_guard lock(mutex_);
            jobs.swap(jobs_);
        }
        for (const Job& job : jobs) {
            if (Completion completion = RunGuarded(job)) done.push_back(std::move(completion));
        }
        return done;
    }
    const std::lock_guard lock(mutex_);
    done.swap(done_);
    return done;
}

void PlatformWorker::Poll() {
    for (Completion& completion : TakeDone()) {
        try {
            completion();
        } catch (const std::exception& e) {
            Log::Error("platform", std::string("a platform result could not be taken: ") + e.what());
        }
    }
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
            finished_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
        }
        Poll();
    }
}

}  // namespace host
