#include "host/app/frame_loop.h"

#include <iostream>
#include <utility>

#include "host/core/time.h"

namespace host {

FrameLoop::FrameLoop(FrameWindow& window, FrameClient& client, FrameLoopOptions options)
    : window_(window), client_(client), options_(std::move(options)), pacer_(Time::TargetFrameRate()) {}

int FrameLoop::Run() {
    while (Step()) {
    }
    return End();
}

bool FrameLoop::Step() {
    if (options_.script && !player_) player_.emplace(*options_.script, client_.FrameClock());
    Deliver(window_.PollEvents());
    if (window_.QuitRequested()) {
        window_.Hide();
        return false;
    }
    if (window_.Suspended()) {
        if (options_.waitWhileSuspended) {
            WaitWhileSuspended();
        } else if (!resting_) {
            ++suspensions_;
            client_.Rest(true);
            resting_ = true;
        } else if (window_.TakeExposed()) {
            Redraw();
        }
        return true;
    }
    if (resting_) {
        resting_ = false;
        client_.Rest(false);
        pacer_.Reset();
    }
    window_.TakeExposed();  // a running loop draws every frame anyway
    if (options_.frames && framesRun_ >= *options_.frames) return false;
    if (client_.Finished()) return false;
    const float delta = NextDelta();
    if (player_) player_->Apply(client_.FrameEngine(), framesRun_);
    client_.BeforeFrame();
    client_.Frame(delta);
    ++framesRun_;
    if (options_.screenshot && options_.frames && framesRun_ == *options_.frames) {
        std::string error;
        if (!window_.Capture(*options_.screenshot, error)) {
            std::cerr << "quarro: cannot write the screenshot " << options_.screenshot->string() << ": "
                      << error << "\n";
            exitCode_ = 1;
            return false;
        }
    }
    window_.Present();
    return true;
}

int FrameLoop::End() {
    Leave();
    return exitCode_;
}

void FrameLoop::Deliver(std::span<const AppEvent> events) {
    Engine& engine = client_.FrameEngine();
    for (const AppEvent& e : events) {
        if (e.kind == AppEvent::Kind::Focus) {
            engineFocused_ = e.value;
            engine.NotifyFocus(e.value);
        } else {
            enginePaused_ = e.value;
            engine.NotifyPause(e.value);
        }
    }
}

void FrameLoop::WaitWhileSuspended() {
    ++suspensions_;
    client_.Rest(true);
    while (window_.Suspended() && !window_.QuitRequested()) {
        Deliver(window_.WaitEvents(SuspendedWaitMs));
        if (window_.TakeExposed() && !window_.QuitRequested()) Redraw();
    }
    client_.Rest(false);
    if (window_.QuitRequested()) window_.Hide();
    // The time spent away is not game time: the next frame is one frame long.
    pacer_.Reset();
}

void FrameLoop::Redraw() {
    client_.Redraw();
    window_.Present();
    ++redraws_;
}

float FrameLoop::NextDelta() {
    if (pacer_.TargetFrameRate() != Time::TargetFrameRate())
        pacer_.SetTargetFrameRate(Time::TargetFrameRate());
    if (!options_.frames) return pacer_.WaitForNextFrame();
    if (options_.paced) pacer_.WaitForNextFrame();
    return options_.frameTime;
}

// Closing the window is leaving the app: the game hears it lose focus and go to the background, as on
// a phone, before the caller saves and shuts down.
void FrameLoop::Leave() {
    if (!options_.leaveAtEnd) return;
    Engine& engine = client_.FrameEngine();
    if (engineFocused_) engine.NotifyFocus(false);
    if (!enginePaused_) engine.NotifyPause(true);
    engineFocused_ = false;
    enginePaused_ = true;
}

}  // namespace host
