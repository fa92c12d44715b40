#include "game/app/window_loop.h"

#include <iostream>

#include "game/app/autoplay_bot.h"
#include "game/app/game_session.h"
#include "host/app/script_player.h"
#include "host/core/time.h"

namespace Quarro {

WindowLoop::WindowLoop(FrameWindow& window, GameSession& session, WindowLoopOptions options)
    : window_(window),
      session_(session),
      options_(std::move(options)),
      pacer_(host::Time::TargetFrameRate()) {}

int WindowLoop::Run() {
    std::optional<host::ScriptPlayer> player;
    if (options_.script) player.emplace(*options_.script, session_.FrameClock());
    std::optional<AutoplayBot> bot;
    if (options_.autoplay) bot.emplace();
    while (true) {
        Deliver(window_.PollEvents());
        if (window_.QuitRequested()) {
            window_.Hide();
            break;
        }
        if (window_.Suspended()) {
            WaitWhileSuspended();
            continue;
        }
        window_.TakeExposed();  // a running loop draws every frame anyway
        if (options_.frames && framesRun_ >= *options_.frames) break;
        // With a frame count as well, the run goes on after the bot's last level without the bot.
        const bool levelsDone = options_.levels > 0 && counters_.LevelsCompleted() >= options_.levels;
        if (levelsDone && !options_.frames) break;
        const float delta = NextDelta();
        if (player) player->Apply(session_.Engine(), framesRun_);
        if (bot && !levelsDone) bot->Play(session_.Engine());
        session_.Frame(delta);
        ++framesRun_;
        if (options_.screenshot && options_.frames && framesRun_ == *options_.frames) {
            std::string error;
            if (!window_.Capture(*options_.screenshot, error)) {
                std::cerr << "quarro: cannot write the screenshot " << options_.screenshot->string() << ": "
                          << error << "\n";
                Leave();
                return 1;
            }
        }
        window_.Present();
    }
    Leave();
    return 0;
}

void WindowLoop::Deliver(std::span<const host::AppEvent> events) {
    host::Engine& engine = session_.Engine();
    for (const host::AppEvent& e : events) {
        if (e.kind == host::AppEvent::Kind::Focus) {
            engineFocused_ = e.value;
            engine.NotifyFocus(e.value);
        } else {
            enginePaused_ = e.value;
            engine.NotifyPause(e.value);
        }
    }
}

void WindowLoop::WaitWhileSuspended() {
    ++suspensions_;
    while (window_.Suspended() && !window_.QuitRequested()) {
        Deliver(window_.WaitEvents(SuspendedWaitMs));
        if (window_.TakeExposed() && !window_.QuitRequested()) Redraw();
    }
    if (window_.QuitRequested()) window_.Hide();
    // The time spent away is not game time: the next frame is one frame long.
    pacer_.Reset();
}

// The last frame's scene drawn again, the game not advanced.
void WindowLoop::Redraw() {
    session_.Renderer().Render();
    window_.Present();
    ++redraws_;
}

float WindowLoop::NextDelta() {
    if (pacer_.TargetFrameRate() != host::Time::TargetFrameRate())
        pacer_.SetTargetFrameRate(host::Time::TargetFrameRate());
    if (!options_.frames) return pacer_.WaitForNextFrame();
    if (options_.paced) pacer_.WaitForNextFrame();
    return GameSession::FrameTime;
}

// Closing the window is leaving the app: the game hears it lose focus and go to the background, as on
// a phone, before the session saves and shuts down.
void WindowLoop::Leave() {
    host::Engine& engine = session_.Engine();
    if (engineFocused_) engine.NotifyFocus(false);
    if (!enginePaused_) engine.NotifyPause(true);
    engineFocused_ = false;
    enginePaused_ = true;
}

}  // namespace Quarro
