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

RoutineScheduler::RoutineScheduler() : slots_(1) {}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    while (!live_.empty()) Finish(live_.back());
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].coroutine = h;
    slots_[index].owner = &owner;
    live_.push_back(index);
    const RoutineHandle handle{index, slots_[index].generation};
    Resume(index);  // runs until its first wait, as part of the caller's step
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.index != 0 && handle.index < slots_.size() &&
           slots_[handle.index].generation == handle.generation && slots_[handle.index].coroutine;
}

std::size_t RoutineScheduler::RunningCount() const {
    return live_.size();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (IsRunning(handle)) Finish(handle.index);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (std::size_t i = live_.size(); i-- > 0;) {
        if (i < live_.size() && slots_[live_[i]].owner == &owner) Finish(live_[i]);
    }
}

void RoutineScheduler::Finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    Routine::Handle h = slot.coroutine;
    slot.coroutine = {};
    slot.owner = nullptr;
    ++slot.generation;
    live_.erase(std::find(live_.begin(), live_.end(), index));
    if (slot.resuming) {
        // A routine that stops itself (or its object) is still on the stack: its frame can only go
        // once it has suspended, so Resume frees it and the slot then.
        slot.stopDeferred = true;
        return;
    }
    free_.push_back(index);
    if (h) h.destroy();
}

void RoutineScheduler::Resume(std::uint32_t index) {
    Routine::Handle h = slots_[index].coroutine;
    h.promise().wait = RoutineWait::None;
    slots_[index].resuming = true;
    h.resume();
    slots_[index].resuming = false;  // by index: routines started meanwhile may have moved the slots
    if (slots_[index].stopDeferred) {
        slots_[index].stopDeferred = false;
        free_.push_back(index);
        h.destroy();
        return;
    }
    if (h.done()) {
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

void RoutineScheduler::ResumeTimed(float scaledDelta, float unscaledDelta) {
    const std::uint64_t frame = Time::FrameCount();
    // Walk a snapshot: routines started or stopped while resuming do not disturb the walk.
    snapshot_.clear();
    for (std::uint32_t index : live_) snapshot_.emplace_back(index, slots_[index].generation);
    for (auto [index, generation] : snapshot_) {
        if (slots_[index].generation != generation || !slots_[index].coroutine) continue;
        auto& p = slots_[index].coroutine.promise();
        if (p.suspendedFrame >= frame) continue;
        if (p.wait == RoutineWait::NextFrame) {
            Resume(index);
        } else if (p.wait == RoutineWait::Seconds) {
            p.remaining -= p.unscaled ? unscaledDelta : scaledDelta;
            if (p.remaining <= 0.0f) Resume(index);
        }
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    snapshot_.clear();
    for (std::uint32_t index : live_) snapshot_.emplace_back(index, slots_[index].generation);
    for (auto [index, generation] : snapshot_) {
        if (slots_[index].generation != generation || !slots_[index].coroutine) continue;
        if (slots_[index].coroutine.promise().wait == RoutineWait::EndOfFrame) Resume(index);
    }
}

}  // namespace host
