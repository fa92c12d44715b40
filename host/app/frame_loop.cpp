#include "host/app/frame_loop.h"

#include <chrono>
#include <iostream>
#include <thread>
#include <utility>

#include "host/app/stop_signals.h"
#include "host/core/motion.h"
#include "host/core/time.h"

namespace host {

FrameLoop::FrameLoop(FrameWindow& window, FrameClient& client, FrameLoopOptions options)
    : window_(window),
      client_(client),
      options_(std::move(options)),
      pacer_(client.FrameEngine().Context().time.targetFrameRate) {
    if (options_.script)
        player_.emplace(*options_.script, client_.FrameClock());
    else if (options_.observer && options_.observer->RecordsInput())
        player_.emplace(noScript_, client_.FrameClock());
    // A window's surface is its own size: a script's screen lines are for a run without one.
    if (player_) player_->SetScreenLines(!window_.DrawableSize());
    TakeScreenSize();  // the window's size from the start, before any frame
}

int FrameLoop::Run() {
    while (true) {
        WaitForFrame();
        if (!Step()) break;
        if (!suspended_) continue;
        const Engine::Scope use(client_.FrameEngine());
        while (suspended_) Away(window_.WaitEvents(SuspendedWaitMs, client_.FrameEngine().Context()));
    }
    return Finish();
}

// Until the next frame is due, or until an event brings it forward. The last stretch is slept rather
// than waited for, the event wait counting in whole milliseconds.
void FrameLoop::WaitForFrame() {
    if (!Paced() || exitCode_ || suspended_) return;
    using Clock = FramePacer::Clock;
    const Clock::time_point now = Clock::now();
    if (pacer_.Due(now, false)) return;
    Clock::time_point until = pacer_.NextFrame(false);
    const auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count() - 1;
    if (!pacer_.FullRate() && waitMs > 0 && window_.WaitForEvent(static_cast<int>(waitMs)))
        until = pacer_.NextFrame(true);
    if (Clock::now() < until) std::this_thread::sleep_until(until);
}

bool FrameLoop::Step() {
    if (exitCode_) return false;
    Engine& engine = client_.FrameEngine();
    const Engine::Scope use(engine);
    if (suspended_) {
        Away(window_.PollEvents(engine.Context()));
        return true;
    }
    Deliver(window_.PollEvents(engine.Context()));
    if (window_.QuitRequested() || StopSignals::Received() != 0) {
        window_.Hide();
        return End(0);
    }
    if (window_.Suspended()) {
        Suspend();
        return true;
    }
    if (options_.frames && framesRun_ >= *options_.frames) return End(0);
    if (client_.Finished()) return End(0);
    exposed_ = window_.TakeExposed() || exposed_;
    // A browser calls on every display frame; the game's comes when it is due, or with input.
    if (Paced() && RealTime() && !pacer_.Due(FramePacer::Clock::now(), window_.EventsArrived() || exposed_))
        return true;
    TakeScreenSize();
    const float delta = NextDelta();
    if (options_.observer) options_.observer->FrameStarts(engine, framesRun_, delta);
    Input(framesRun_);
    client_.Frame(delta);
    if (options_.observer) {
        if (const std::optional<int> code = options_.observer->FrameDone(engine, framesRun_)) {
            ++framesRun_;
            return End(*code);
        }
    }
    ++framesRun_;
    // Fixed frames are one target frame apart, whatever moves.
    pacer_.SetWantedRate(RealTime() ? engine.Context().motion.framesPerSecond : Motion::EveryFrame);
    if (options_.screenshot && options_.frames && framesRun_ == *options_.frames) {
        std::string error;
        if (!window_.Capture(*options_.screenshot, error)) {
            std::cerr << "quarro: cannot write the screenshot " << options_.screenshot->string() << ": "
                      << error << "\n";
            return End(1);
        }
    }
    Show(std::exchange(exposed_, false));
    return true;
}

// A frame that changed nothing on screen leaves the window as it is, unless the window lost it.
void FrameLoop::Show(bool exposed) {
    if (exposed) {
        window_.Refresh();
    } else if (client_.PictureChanged()) {
        window_.Present();
    } else {
        return;
    }
    ++presents_;
}

// The frame's input: the window's (queued while polling), the script's, the client's own (the bot).
// A recorded run hands the window's and the client's to the script player as script events.
void FrameLoop::Input(int frame) {
    Engine& engine = client_.FrameEngine();
    FrameObserver* recorder =
        options_.observer && options_.observer->RecordsInput() ? options_.observer : nullptr;
    if (!recorder) {
        if (player_) player_->Apply(engine, frame);
        client_.BeforeFrame();
        return;
    }
    recorded_.Take(engine, 0, true);
    player_->BeginFrame(engine);
    recorded_.Play(engine, *player_, frame, *recorder);
    if (options_.script) {
        for (const ScriptEvent& e : options_.script->EventsAt(frame)) {
            recorder->Input(e);
            player_->Play(engine, e);
        }
    }
    const std::size_t before = engine.Context().pointers.Pending().size();
    client_.BeforeFrame();
    recorded_.Take(engine, before, false);
    recorded_.Play(engine, *player_, frame, *recorder);
}

void FrameLoop::PlayEventsAfterLastFrame() {
    if (!player_) return;
    const Engine::Scope use(client_.FrameEngine());
    player_->Apply(client_.FrameEngine(), framesRun_);
}

void FrameLoop::Tell(ScriptEvent::Kind kind, bool value) {
    if (!options_.observer) return;
    ScriptEvent e;
    e.frame = framesRun_;
    e.kind = kind;
    e.flag = value;
    options_.observer->Input(e);
}

int FrameLoop::Finish() {
    const Engine::Scope use(client_.FrameEngine());
    Leave();
    return exitCode_.value_or(0);
}

bool FrameLoop::End(int code) {
    exitCode_ = code;
    return false;
}

void FrameLoop::TakeScreenSize() {
    if (const std::optional<ScreenSize> size = window_.DrawableSize())
        client_.FrameEngine().Context().screen = *size;
}

void FrameLoop::Deliver(std::span<const AppEvent> events) {
    Engine& engine = client_.FrameEngine();
    for (const AppEvent& e : events) {
        if (e.kind == AppEvent::Kind::Focus) {
            engineFocused_ = e.value;
            Tell(ScriptEvent::Kind::Focus, e.value);
            engine.NotifyFocus(e.value);
        } else {
            enginePaused_ = e.value;
            Tell(ScriptEvent::Kind::Pause, e.value);
            engine.NotifyPause(e.value);
        }
    }
}

void FrameLoop::Suspend() {
    ++suspensions_;
    suspended_ = true;
    client_.Rest(true);
}

void FrameLoop::Away(std::span<const AppEvent> events) {
    Deliver(events);
    if (window_.TakeExposed() && !window_.QuitRequested()) Redraw();
    if (!window_.Suspended() || window_.QuitRequested() || StopSignals::Received() != 0) Resume();
}

void FrameLoop::Resume() {
    suspended_ = false;
    client_.Rest(false);
    if (window_.QuitRequested()) window_.Hide();
    // The time spent away is not game time: the next frame is one frame long.
    pacer_.Reset();
}

void FrameLoop::Redraw() {
    TakeScreenSize();
    client_.Redraw();
    window_.Refresh();
    ++redraws_;
}

float FrameLoop::NextDelta() {
    if (pacer_.TargetFrameRate() != Time::TargetFrameRate())
        pacer_.SetTargetFrameRate(Time::TargetFrameRate());
    const bool fullRate = pacer_.FullRate() && framesRun_ > 0;
    const float measured = pacer_.BeginFrame(FramePacer::Clock::now());
    if (fullRate) {
        ++fullRateFrames_;
        fullRateSeconds_ += measured;
    }
    if (RealTime()) return measured;
    if (options_.script) {
        if (const std::optional<float> delta = options_.script->DeltaAt(framesRun_)) return *delta;
    }
    return options_.frameTime;
}

// Closing the window is leaving the app: the game hears it lose focus and go to the background, as on
// a phone, before the caller saves and shuts down.
void FrameLoop::Leave() {
    if (!options_.leaveAtEnd) return;
    Engine& engine = client_.FrameEngine();
    if (engineFocused_) {
        Tell(ScriptEvent::Kind::Focus, false);
        engine.NotifyFocus(false);
    }
    if (!enginePaused_) {
        Tell(ScriptEvent::Kind::Pause, true);
        engine.NotifyPause(true);
    }
    engineFocused_ = false;
    enginePaused_ = true;
}

}  // namespace host
