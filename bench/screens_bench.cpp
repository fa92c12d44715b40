// The game's screens on the real scene: the frame cost, the UI's quads and heap allocations per frame
// (the whole frame's, and the UI pass's alone) with the in-game display shown while the bot plays (its
// bar filling every frame) and with the success screen shown;
// in a real window (an X window under Xvfb, SDL's offscreen driver without a display) also the draw
// calls the UI adds and the frame time as drawn; and the cost of a press and release on the touch surface.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/screens_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>

#include "alloc_counter.h"
#include "game/app/game_session.h"
#include "game/ball/player.h"
#include "game/bot/autoplay_bot.h"
#include "game/flow/levels_manager.h"
#include "host/app/window.h"
#include "host/core/log.h"
#include "host/input/pointer.h"
#include "host/render/gl_backend.h"
#include "host/ui/event_system.h"

namespace {

enum class Shown { Hud, Succeed };

// One game in a fresh data folder, brought to the screen to measure.
class ScreenGame {
  public:
    explicit ScreenGame(bool windowed)
        : dir_(std::filesystem::temp_directory_path() /
               ("quarro-screens-bench-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(dir_);
        host::Log::SetEcho(false);
        if (windowed) {
            window_.emplace(host::WindowOptions{.vsync = false, .offscreenFallback = true});
            backend_ = host::CreateGlRenderBackend();
        }
        session_ = std::make_unique<Quarro::GameSession>(
            Quarro::SessionOptions{.dataDir = dir_, .backend = backend_.get()});
        if (window_)
            session_->Engine().Context().screen.Set(window_->DrawableWidth(), window_->DrawableHeight());
    }
    ~ScreenGame() {
        session_.reset();
        backend_.reset();
        window_.reset();
        std::filesystem::remove_all(dir_);
    }

    // The bot plays the attempt (the bar fills, nothing breaks); for the success screen the ball is
    // put past the finish and the bot stops.
    void Bring(Shown shown) {
        bot_.emplace();
        Frames(60);
        if (shown == Shown::Succeed) {
            Quarro::Player::GetInstance()->SetPositionZ(
                static_cast<float>(Quarro::LevelsManager::GetLevelLength()) + 1.0f);
            bot_.reset();
        }
        Frames(120);  // the screens' entrances are over
    }
    void Frame() {
        if (bot_) bot_->Play(session_->Engine());
        session_->Frame();
        if (window_) window_->SwapBuffers();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    Quarro::GameSession& Session() { return *session_; }
    bool Windowed() const { return window_.has_value(); }

  private:
    std::filesystem::path dir_;
    std::optional<host::Window> window_;
    std::unique_ptr<host::RenderBackend> backend_;
    std::unique_ptr<Quarro::GameSession> session_;
    std::optional<Quarro::AutoplayBot> bot_;
};

void Measure(benchmark::State& state, Shown shown, bool windowed) {
    std::unique_ptr<ScreenGame> game;
    try {
        game = std::make_unique<ScreenGame>(windowed);
    } catch (const host::WindowError& e) {
        state.SkipWithError(e.what());
        return;
    }
    game->Bring(shown);
    testing_support::AllocationScope allocations;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game->Frame();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ++frames;
    }
    const double allocs = static_cast<double>(allocations.Count()) / static_cast<double>(frames);
    Quarro::GameSession& session = game->Session();
    // The UI pass alone, again over steady frames: what of the frame's allocations is the UI's.
    host::ScreenQuadList quads;
    session.Ui().CollectQuads(quads);
    std::size_t uiAllocations = 0;
    for (int i = 0; i < 200; ++i) {
        game->Frame();
        quads.Clear();
        testing_support::AllocationScope ui;
        session.Ui().CollectQuads(quads);
        uiAllocations += ui.Count();
    }
    state.counters["uiAllocsPerFrame"] = static_cast<double>(uiAllocations) / 200.0;
    const host::RenderStats with = session.Renderer().LastFrame();
    state.counters["uiQuads"] = with.overlayQuads;
    state.counters["allocsPerFrame"] = allocs;
    if (game->Windowed()) {
        // The draw calls of the UI: the frame's, less those of the same frame without the UI.
        session.Renderer().RemoveOverlay(session.Ui());
        game->Frame();
        const int without = session.Renderer().LastFrame().drawCalls;
        session.Renderer().AddOverlay(session.Ui());
        game->Frame();
        state.counters["drawCalls"] = session.Renderer().LastFrame().drawCalls;
        state.counters["uiDrawCalls"] = session.Renderer().LastFrame().drawCalls - without;
    }
}

void BM_HudFrame(benchmark::State& state) {
    Measure(state, Shown::Hud, false);
}
void BM_SucceedFrame(benchmark::State& state) {
    Measure(state, Shown::Succeed, false);
}
void BM_HudFrameWindowed(benchmark::State& state) {
    Measure(state, Shown::Hud, true);
}
void BM_SucceedFrameWindowed(benchmark::State& state) {
    Measure(state, Shown::Succeed, true);
}

// A press and its release on the in-game touch surface, under every screen of the canvas, while the bot
// plays: the event system's raycast and its search for the receivers of the press and of the click.
void BM_PressOnTouchSurface(benchmark::State& state) {
    ScreenGame game(false);
    game.Bring(Shown::Hud);
    // Beside the session's own: input is handed to it directly, and no frame runs while it exists.
    host::EventSystem events(game.Session().Engine());
    constexpr int finger = 7;  // not the bot's
    const host::Vec2 at{270.0f, 720.0f};
    for (auto _ : state) {
        events.Dispatch({host::PointerInput::Kind::Down, at, finger});
        events.Dispatch({host::PointerInput::Kind::Up, at, finger});
    }
}

BENCHMARK(BM_HudFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SucceedFrame)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFrameWindowed)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SucceedFrameWindowed)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PressOnTouchSurface)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
