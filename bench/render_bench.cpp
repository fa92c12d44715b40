// Rendering cost. With the null backend: frame cost, heap allocations and draw calls of the batching
// renderer for a field of obstacles. In a real window (an X window under Xvfb, SDL's offscreen driver
// without a display): the game's frame time and draw calls on the densest authored level, played
// through, and on the start scene with 20 to 300 live obstacles; each in a 540×960 and a 1080×1920
// window, with everything the picture has on (multisampling as the window grants it, shadows, haze);
// and the first level played by the autoplay bot in a window of QUARRO_BENCH_WINDOW=WxH (default
// 1170x2532, a phone's pixels), which bench/web/bench.mjs sets to the web page's canvas size.
//
//   xvfb-run -a -s "-screen 0 2200x2100x24" build/release/bench/render_bench
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include "content_counts.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "framework/events/events.h"
#include "game/app/game_run.h"
#include "game/app/game_session.h"
#include "game/ball/player.h"
#include "game/flow/game_manager.h"
#include "game/flow/levels_manager.h"
#include "game/generation/generation_manager.h"
#include "game/generation/obstacle_factory.h"
#include "game/hole/game_layers.h"
#include "game/hole/obstacle.h"
#include "host/app/window.h"
#include "host/core/engine.h"
#include "host/core/json.h"
#include "host/core/log.h"
#include "host/input/pointer.h"
#include "host/input/surface.h"
#include "host/render/camera.h"
#include "host/render/gl_render_backend.h"
#include "host/render/material.h"
#include "host/render/mesh_renderer.h"
#include "host/render/null_render_backend.h"
#include "host/render/renderer.h"
#include "host/store/sqlite_store.h"

namespace {

// ---- null backend: the batching renderer alone ----

void BM_RenderObstacleField(benchmark::State& state) {
    const int obstacles = static_cast<int>(state.range(0));
    host::Engine engine;
    host::NullRenderBackend backend;
    host::Renderer renderer(engine, backend);
    engine.CreateObject("Camera").AddComponent<host::Camera>();
    host::Material road("road"), a("lit"), b("lit"), c("lit"), d("lit");
    host::Material* materials[] = {&a, &b, &c, &d};
    const char* kinds[] = {"cube",       "cylinder", "crystal",   "prism",
                           "small_cube", "pin",      "big_prism", "small_crystal"};
    for (int i = 0; i < 3; ++i) {
        auto& r = engine.CreateObject("road").AddComponent<host::MeshRenderer>();
        r.SetMesh("road");
        r.SetSharedMaterial(&road);
    }
    for (int i = 0; i < obstacles; ++i) {
        auto& o = engine.CreateObject("obstacle");
        o.GetTransform().SetPosition({float(i % 8), 0.5f, float(i / 8)});
        auto& r = o.AddComponent<host::MeshRenderer>();
        r.SetMesh(kinds[i % 8]);
        r.SetSharedMaterial(materials[i % 4]);
    }
    renderer.Render();
    renderer.Render();
    testing_support::AllocationScope allocations;
    for (auto _ : state) renderer.Render();
    state.counters["drawCalls"] = renderer.LastFrame().drawCalls;
    state.counters["instances"] = renderer.LastFrame().instances;
    state.counters["allocsPerFrame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RenderObstacleField)->Arg(20)->Arg(100)->Arg(300);

// ---- a real window: the game as a player gets it ----

nlohmann::json ReadAsset(const std::string& path) {
    std::ifstream in(std::filesystem::path(QUARRO_ASSET_DIR) / path);
    return nlohmann::json::parse(in);
}

// The authored level with the most obstacles.
int DensestLevel(int* obstacles) {
    const nlohmann::json settings = ReadAsset("settings/generation.json");
    int best = 0, bestCount = -1;
    for (std::size_t level = 0; level < settings["levels"].size(); ++level) {
        int count = 0;
        for (const auto& group : settings["levels"][level]["obstaclesTemplates"])
            count += bench_content::CountObstacles(ReadAsset(group.get<std::string>()));
        if (count > bestCount) best = static_cast<int>(level), bestCount = count;
    }
    *obstacles = bestCount;
    return best;
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

int LiveObstacles(const host::Engine& engine) {
    int live = 0;
    for (const Quarro::Obstacle* o : engine.FindComponents<Quarro::Obstacle>()) {
        if (o->Object().Layer() == Quarro::GameLayers::ObstacleOutHole) ++live;
    }
    return live;
}

// The two window sizes, by benchmark argument.
constexpr int kSizes[][2] = {{540, 960}, {1080, 1920}};

struct WindowSize {
    int width;
    int height;
};

std::string BenchAntialiasingName() {
    const char* text = std::getenv("QUARRO_BENCH_AA");
    return text ? text : "filter";
}

// QUARRO_BENCH_AA=filter (the game's edge filter, the default), none, msaa<N> (the scene multisampled
// with N samples, whatever the window's size), or alternate (the edge filter on every other frame,
// timed apart: the two under the same load): the antialiasing the windowed benchmarks draw with.
host::SceneAntialiasing BenchAntialiasing() {
    const std::string aa = BenchAntialiasingName();
    if (aa == "none") return host::SceneAntialiasing::None();
    if (aa.starts_with("msaa")) return host::SceneAntialiasing::Multisampled(std::atoi(aa.c_str() + 4));
    return {};
}

std::string AntialiasingLabel(const host::SceneAntialiasing& aa) {
    if (aa.edgeFilter) return "edge filter";
    return aa.samples > 0 ? "MSAA " + std::to_string(aa.samples) : "no antialiasing";
}

// The window, its GL backend and a game on a given level, in a data folder of its own.
class WindowedGame {
  public:
    WindowedGame(int level, int size) : WindowedGame(level, WindowSize{kSizes[size][0], kSizes[size][1]}) {}
    WindowedGame(int level, WindowSize size)
        : window_(host::WindowOptions{
              .width = size.width, .height = size.height, .vsync = false, .offscreenFallback = true}),
          antialiasing_(BenchAntialiasing()),
          backend_({}, antialiasing_),
          dir_(std::filesystem::temp_directory_path() /
               ("quarro-render-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        host::SqliteStore::Open(dir_)->SetInt("level", level);
        session_ = std::make_unique<Quarro::GameSession>(
            Quarro::SessionOptions{.dataDir = dir_, .backend = &backend_});
        session_->Engine().Context().screen.Set(window_.DrawableWidth(), window_.DrawableHeight());
    }
    ~WindowedGame() {
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // One frame as the player gets it: events, the game's frame, the picture on screen. Milliseconds.
    double Frame() {
        const double cpuStart = ProcessCpuMs();
        const auto start = std::chrono::steady_clock::now();
        window_.PollEvents(session_->Engine().Context());
        session_->Frame();
        window_.SwapBuffers();
        glFinish();
        lastCpuMs_ = ProcessCpuMs() - cpuStart;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // CPU time of the last frame, every thread of the process (the rasterizer's too): on a loaded
    // machine it waits less than the wall time does for cores.
    double LastCpuMs() const { return lastCpuMs_; }
    Quarro::GameSession& Session() { return *session_; }
    host::GlRenderBackend& Backend() { return backend_; }
    std::string Label() const {
        return std::to_string(window_.DrawableWidth()) + "x" + std::to_string(window_.DrawableHeight()) +
               ", " + AntialiasingLabel(antialiasing_) + ", " + window_.VideoDriver() + ", " +
               window_.GlRenderer();
    }

  private:
    host::Window window_;
    host::SceneAntialiasing antialiasing_;
    host::GlRenderBackend backend_;
    std::filesystem::path dir_;
    std::unique_ptr<Quarro::GameSession> session_;
    double lastCpuMs_ = 0.0;
};

// The densest authored level from the first touch to the finish line, frame by frame. The hole stays in
// the middle; when the ball breaks (in every group: the levels need steering), the game continues the
// attempt as the continue button would.
void BM_WindowedDensestLevel(benchmark::State& state) {
    host::Log::SetEcho(false);
    int authored = 0;
    const int level = DensestLevel(&authored);
    WindowedGame game(level, static_cast<int>(state.range(0)));
    std::vector<double> frameMs;
    std::vector<double> drawCalls;
    std::vector<double> filteredMs, unfilteredMs, filteredCpuMs,
        unfilteredCpuMs;  // QUARRO_BENCH_AA=alternate
    std::vector<double> cpuMs;
    const bool alternate = BenchAntialiasingName() == "alternate";
    int maxLive = 0, brokenFor = 0, continues = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frameMs.clear();
        drawCalls.clear();
        // The level at the ball's speed, with room for every break and the second it waits after a
        // continue: a hole that is never steered breaks the ball in every group.
        const int groups = (Quarro::LevelsManager::GetLevelLength() -
                            Quarro::GenerationManager::GetStartObstaclePosition()) /
                           Quarro::GenerationManager::GetDistanceBetweenObstacles();
        const int frames = (Quarro::LevelsManager::GetLevelLength() * 60) / 6 + 240 + groups * 120;
        for (int frame = 0; frame < frames && !Quarro::GameManager::IsGameSucceed(); ++frame) {
            if (frame == 5) {
                const host::Vec2 tap{270, 720};
                host::PointerQueue::Push({host::PointerInput::Kind::Down, tap});
                host::PointerQueue::Push({host::PointerInput::Kind::Up, tap});
            }
            brokenFor = Quarro::Player::GetInstance()->IsBroken() ? brokenFor + 1 : 0;
            if (brokenFor == 30) {
                Tessel::Events::OnContinue.Call();
                ++continues;
            }
            const bool filtered = frame % 2 == 1;
            if (alternate) game.Backend().SetEdgeFilter(filtered);
            frameMs.push_back(game.Frame());
            cpuMs.push_back(game.LastCpuMs());
            if (alternate) {
                (filtered ? filteredMs : unfilteredMs).push_back(frameMs.back());
                (filtered ? filteredCpuMs : unfilteredCpuMs).push_back(cpuMs.back());
            }
            drawCalls.push_back(game.Session().Renderer().LastFrame().drawCalls);
            maxLive = std::max(maxLive, LiveObstacles(game.Session().Engine()));
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetLabel("level " + std::to_string(level + 1) + " (" + std::to_string(authored) + " obstacles), " +
                   game.Label());
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["medianFrameMs"] = Median(frameMs);
    state.counters["p95FrameMs"] = Percentile(frameMs, 0.95);
    if (alternate) {
        state.counters["medianFilteredMs"] = Median(filteredMs);
        state.counters["medianUnfilteredMs"] = Median(unfilteredMs);
        state.counters["medianFilteredCpuMs"] = Median(filteredCpuMs);
        state.counters["medianUnfilteredCpuMs"] = Median(unfilteredCpuMs);
    }
    state.counters["medianFrameCpuMs"] = Median(cpuMs);
    state.counters["medianDrawCalls"] = Median(drawCalls);
    state.counters["maxDrawCalls"] = *std::max_element(drawCalls.begin(), drawCalls.end());
    state.counters["maxLiveObstacles"] = maxLive;
    state.counters["continues"] = continues;
    state.counters["finished"] = Quarro::GameManager::IsGameSucceed() ? 1 : 0;
}
BENCHMARK(BM_WindowedDensestLevel)
    ->ArgName("size")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The start scene with N live obstacles of every kind standing on the road ahead of the hole.
void BM_WindowedObstacleField(benchmark::State& state) {
    host::Log::SetEcho(false);
    const int count = static_cast<int>(state.range(0));
    WindowedGame game(0, static_cast<int>(state.range(1)));
    for (int i = 0; i < count; ++i) {
        Quarro::Obstacle* o = Quarro::ObstacleFactory::GetObstacle(static_cast<Quarro::ObstacleType>(i % 8));
        o->GetTransform().SetPosition(
            {-3.5f + static_cast<float>(i % 8), 0.6f, 12.0f + 1.2f * static_cast<float>(i / 8)});
    }
    for (int i = 0; i < 30; ++i) game.Frame();  // obstacles settle on the road
    std::vector<double> frameMs;
    for (auto _ : state) {
        const double ms = game.Frame();
        frameMs.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.SetLabel(game.Label());
    state.counters["liveObstacles"] = LiveObstacles(game.Session().Engine());
    state.counters["drawCalls"] = game.Session().Renderer().LastFrame().drawCalls;
    state.counters["instances"] = game.Session().Renderer().LastFrame().instances;
    state.counters["medianFrameMs"] = Median(frameMs);
}
BENCHMARK(BM_WindowedObstacleField)
    ->ArgNames({"obstacles", "size"})
    ->ArgsProduct({{20, 100, 300}, {0, 1}})
    ->Iterations(240)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// QUARRO_BENCH_WINDOW=WxH, or a phone's 1170×2532 pixels.
WindowSize BenchWindow() {
    WindowSize size{1170, 2532};
    if (const char* text = std::getenv("QUARRO_BENCH_WINDOW")) {
        WindowSize parsed{};
        if (std::sscanf(text, "%dx%d", &parsed.width, &parsed.height) == 2 && parsed.width > 0 &&
            parsed.height > 0)
            size = parsed;
    }
    return size;
}

// The first level as the autoplay bot plays it, frame by frame, from a fresh data folder: the work the
// web page does with ?autoplay&levels=1, for comparing their frame times at the same pixel count.
void BM_WindowedBotLevel(benchmark::State& state) {
    host::Log::SetEcho(false);
    WindowedGame game(0, BenchWindow());
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Quarro::GameRun run(game.Session(), {.autoplay = true, .levels = 1, .endAtLevels = true});
        for (int frame = 0; frame < 60 * 120 && !run.Finished(); ++frame) {
            run.BeforeFrame();
            frameMs.push_back(game.Frame());
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        state.counters["finished"] = run.Finished() ? 1 : 0;
    }
    // The first second holds the start-up's first draws of every mesh and texture.
    if (frameMs.size() > 60) frameMs.erase(frameMs.begin(), frameMs.begin() + 60);
    state.SetLabel(game.Label());
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["medianFrameMs"] = Median(frameMs);
    state.counters["p99FrameMs"] = Percentile(frameMs, 0.99);
}
BENCHMARK(BM_WindowedBotLevel)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
