// Routines: C++20 coroutines owned by a component and resumed by the engine's frame loop.
//
//   host::Routine Blink(Lamp* lamp) {
//       co_await host::WaitForSeconds{0.5f};
//       lamp->Toggle();
//   }
//   component.StartRoutine(Blink(this));
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

#include "host/core/recycled_storage.h"
#include "host/core/slot_map.h"

namespace host {

class Component;

enum class RoutineWait { None, Seconds, NextFrame, EndOfFrame };

class Routine {
  public:
    // Frames come from recycled storage: a routine started again takes nothing from the heap.
    struct promise_type : RecycledObject {
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        RoutineWait wait = RoutineWait::None;
        float remaining = 0.0f;
        bool unscaled = false;
        std::uint64_t suspendedFrame = 0;
        std::exception_ptr failure;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_{};
};

// Waits: each resumes the routine in a later frame.
struct WaitForSeconds {  // scaled time
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {  // unscaled time
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Names one run of a routine; a default handle is null.
using RoutineHandle = SlotKey;

// The engine's table of running routines.
class RoutineScheduler {
  public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    // Resumes routines waiting on time or on the next frame (suspended before this frame).
    void ResumeTimed(float scaledDelta, float unscaledDelta);
    void ResumeEndOfFrame();
    void Clear();

  private:
    struct Record {
        Routine::Handle coroutine{};  // null once stopped
        Component* owner = nullptr;
        bool resuming = false;      // its code is running now
        bool stopDeferred = false;  // stopped while running: its frame and slot go when it suspends
    };
    void Resume(std::uint32_t index);
    void Finish(std::uint32_t index);
    // Keys of the running routines, to walk while resuming them starts and stops others.
    void TakeSnapshot();

    SlotMap<Record> records_;
    std::vector<std::uint32_t> live_;  // indices of running routines, in start order
    std::vector<RoutineHandle> snapshot_;
};

}  // namespace host
