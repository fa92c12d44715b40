/*
 * Runs coroutines that belong to components and resumes them as their waits end. Awaiting one of
 * the wait types stores the kind of wait, its length and the current frame in the coroutine's
 * promise; ResumeTimed and ResumeEndOfFrame read these to decide whom to wake. Start takes over
 * the coroutine frame, keeps it in a record and lists the record's index in live_. Resume and
 * Finish share the cleanup, because a routine may stop itself while it is running.
 */
#include "host/core/routine.h"

#include <algorithm>
#include <stdexcept>

#include "host/core/log.h"
#include "host/core/time.h"

namespace host {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace {
void Suspend(Routine::Handle h, RoutineWait wait, float seconds, bool unscaled) {
    auto& p = h.promise();
    p.wait = wait;
    p.remaining = seconds;
    p.unscaled = unscaled;
    p.suspendedFrame = Time::FrameCount();
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, RoutineWait::Seconds, seconds, false);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, RoutineWait::Seconds, seconds, true);
}
void WaitForNextFrame::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, RoutineWait::NextFrame, 0.0f, false);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, RoutineWait::EndOfFrame, 0.0f, false);
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    while (!live_.empty()) Finish(live_.back());
}

// The first stretch runs before this returns, so a routine that never waits has already ended and
// IsRunning is false for the returned handle. An empty routine gives a default handle.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const RoutineHandle handle = records_.Insert();
    Record& record = records_[handle.index];
    record.coroutine = h;
    record.owner = &owner;
    live_.push_back(handle.index);
    // The frame's snapshot can hold every live routine: it grows only when the live list does.
    if (snapshot_.capacity() < live_.capacity()) snapshot_.reserve(live_.capacity());
    Resume(handle.index);  // runs until its first wait, as part of the caller's step
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Record* record = records_.Find(handle);
    return record && record->coroutine;
}

std::size_t RoutineScheduler::RunningCount() const {
    return live_.size();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (IsRunning(handle)) Finish(handle.index);
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Backwards, so that removing an entry does not shift those still to be visited. Destroying a
    // frame runs its locals' destructors, which may stop further routines, hence the second check
    // of i.
    for (std::size_t i = live_.size(); i-- > 0;) {
        if (i < live_.size() && records_[live_[i]].owner == &owner) Finish(live_[i]);
    }
}

void RoutineScheduler::Finish(std::uint32_t index) {
    Record& record = records_[index];
    Routine::Handle h = record.coroutine;
    record.coroutine = {};
    record.owner = nullptr;
    live_.erase(std::find(live_.begin(), live_.end(), index));
    if (record.resuming) {
        // A routine that stops itself (or its object) is still on the stack: its frame can only go
        // once it has suspended, so Resume frees it and the slot then.
        record.stopDeferred = true;
        return;
    }
    records_.Erase(index);
    if (h) h.destroy();
}

void RoutineScheduler::Resume(std::uint32_t index) {
    Record& record = records_[index];  // stays put while routines started meanwhile take new slots
    Routine::Handle h = record.coroutine;
    h.promise().wait = RoutineWait::None;
    record.resuming = true;
    h.resume();
    record.resuming = false;
    // Finish has already taken the routine off live_ and cleared record.coroutine, so only the
    // slot and the frame are left to free, through the local copy of the handle.
    if (record.stopDeferred) {
        record.stopDeferred = false;
        records_.Erase(index);
        h.destroy();
        return;
    }
    if (h.done()) {
        // A failure ends only its own routine: it is logged here, and the pass goes on with the
        // others.
        if (auto failure = h.promise().failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                Log::Exception("routine", e);
            } catch (...) {
                Log::Error("routine", "unknown failure");
            }
        }
        Finish(index);
    }
}

void RoutineScheduler::TakeSnapshot() {
    snapshot_.clear();
    for (std::uint32_t index : live_) snapshot_.push_back(records_.KeyOf(index));
}

void RoutineScheduler::ResumeTimed(float scaledDelta, float unscaledDelta) {
    const std::uint64_t frame = Time::FrameCount();
    // Walk a snapshot: routines started or stopped while resuming do not disturb the walk.
    TakeSnapshot();
    for (const RoutineHandle handle : snapshot_) {
        if (!IsRunning(handle)) continue;
        auto& p = records_[handle.index].coroutine.promise();
        // A wait begun in this frame is left alone: one begun in frame 10 is first looked at in
        // frame 11, and frame 10's delta is not taken from it.
        if (p.suspendedFrame >= frame) continue;
        if (p.wait == RoutineWait::NextFrame) {
            Resume(handle.index);
        } else if (p.wait == RoutineWait::Seconds) {
            // With steps of 0.02, a wait of 0.05 goes to 0.03, 0.01, then below zero, and resumes
            // on the third step. The overshoot is not carried into the next wait.
            p.remaining -= p.unscaled ? unscaledDelta : scaledDelta;
            if (p.remaining <= 0.0f) Resume(handle.index);
        }
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    TakeSnapshot();
    for (const RoutineHandle handle : snapshot_) {
        if (!IsRunning(handle)) continue;
        // There is no frame check, so a wait begun earlier in the same frame ends here. A routine
        // that waits for the end of frame again is not in the snapshot twice, so it rests until
        // the next call.
        if (records_[handle.index].coroutine.promise().wait == RoutineWait::EndOfFrame) Resume(handle.index);
    }
}

}  // namespace host
