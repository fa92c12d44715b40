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
#include <utility>
#include <vector>

namespace host {

class Component;

enum class RoutineWait { None, Seconds, NextFrame, EndOfFrame };

class Routine {
  public:
    struct promise_type {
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

struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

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
    struct Slot {
        Routine::Handle coroutine{};
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        bool resuming = false;      // its code is running now
        bool stopDeferred = false;  // stopped while running: its frame goes when it suspends
    };
    void Resume(std::uint32_t index);
    void Finish(std::uint32_t index);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> live_;  // indices of running routines, in start order
    std::vector<std::pair<std::uint32_t, std::uint32_t>> snapshot_;  // (index, generation) being resumed
};

}  // namespace host
