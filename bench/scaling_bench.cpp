// How frame cost scales with the number of live obstacles: the game headless (null renderer) on the start
// screen with one extra group of N small cubes in front of the ball, a content variant written to a
// throw-away asset folder beside the real assets. Each cycle resets the game (as the R key does), places
// the group (30 obstacles in its first frame, the rest in the next one) and runs 60 steady frames. The
// first cycle warms the pools; the others are measured. Reports median, p99 and max per kind of frame and
// the heap allocations in each kind.
//
//   build/release/bench/scaling_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "game/app/game_session.h"
#include "game/flow/game_manager.h"
#include "host/core/log.h"
#include "host/core/resources.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSpawnFrames = 4;
constexpr int kSteadyFrames = 60;
constexpr int kSmallCube = 4;  // obstacle type of the group's obstacles

// The real assets (linked) plus bench/dense_<n>.json: one holder of n small cubes in a grid on the road.
class DenseAssets {
  public:
    DenseAssets()
        : root_(fs::temp_directory_path() / ("quarro-scaling-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "bench");
        for (const fs::directory_entry& entry : fs::directory_iterator(QUARRO_ASSET_DIR))
            fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
        host::Resources::SetRoot(root_);
        host::Resources::ClearCache();
    }
    ~DenseAssets() {
        host::Resources::SetRoot(QUARRO_ASSET_DIR);
        host::Resources::ClearCache();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const host::Template& Group(int obstacles) {
        const std::string relative = "bench/dense_" + std::to_string(obstacles) + ".json";
        constexpr int columns = 9;
        std::ofstream out(root_ / relative);
        out << R"({"name": "Dense", "components": [{"type": "ObstaclesHolder", "obstaclesType": )"
            << kSmallCube << R"(, "positions": [)";
        for (int i = 0; i < obstacles; ++i) {
            out << (i ? "," : "") << "[" << -3.0 + 0.75 * (i % columns) << ", 0.3, " << 0.75 * (i / columns)
                << "]";
        }
        out << R"(], "rotations": [)";
        for (int i = 0; i < obstacles; ++i) out << (i ? "," : "") << "[0, 0, 0]";
        out << "]}]}";
        out.close();
        return host::Resources::LoadTemplate(relative);
    }

  private:
    fs::path root_;
};

struct Samples {
    std::vector<double> ms;
    std::uint64_t allocations = 0;

    void Add(double value, std::uint64_t allocated) {
        ms.push_back(value);
        allocations += allocated;
    }
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

void Report(benchmark::State& state, const std::string& name, const Samples& s) {
    state.counters[name + "MedianMs"] = Percentile(s.ms, 0.5);
    state.counters[name + "P99Ms"] = Percentile(s.ms, 0.99);
    state.counters[name + "MaxMs"] = s.ms.empty() ? 0.0 : *std::max_element(s.ms.begin(), s.ms.end());
    state.counters[name + "Allocs"] = s.ms.empty() ? 0.0 : static_cast<double>(s.allocations) / s.ms.size();
}

// Times `step` and counts its allocations into `samples` (when given).
template <typename Step>
void Measure(Samples* samples, Step&& step) {
    const testing_support::AllocationScope allocations;
    const auto start = Clock::now();
    step();
    const auto end = Clock::now();
    if (samples)
        samples->Add(std::chrono::duration<double, std::milli>(end - start).count(), allocations.Count());
}

void BM_LiveObstacles(benchmark::State& state) {
    host::Log::SetEcho(false);
    const int obstacles = static_cast<int>(state.range(0));
    DenseAssets assets;
    const host::Template& group = assets.Group(obstacles);
    const fs::path data = fs::temp_directory_path() / ("quarro-scaling-data-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    {
        Quarro::GameSession session(Quarro::SessionOptions{.dataDir = data});
        Samples reset, resetCall, spawn, steady;
        int spawnFrames = 0;
        auto cycle = [&](bool measured) {
            // The reset call, then the frame whose end removes the destroyed objects: together the frame
            // in which the R key resets.
            Samples after;
            Measure(measured ? &resetCall : nullptr, [] { Quarro::GameManager::ResetGame(); });
            Measure(measured ? &after : nullptr, [&] { session.Frame(); });
            if (measured) reset.Add(resetCall.ms.back() + after.ms.back(), after.allocations);
            host::GameObject& made = host::Resources::Instantiate(group);
            made.GetTransform().SetPosition({0.0f, 0.0f, 12.0f});
            // The first 30, the rest, then the frames up to the first physics step that sees them all (the
            // fixed step is longer than a frame): the costliest of these is the spawn frame.
            Samples placing;
            for (int f = 0; f < kSpawnFrames; ++f) Measure(&placing, [&] { session.Frame(); });
            if (measured) {
                spawn.Add(*std::max_element(placing.ms.begin(), placing.ms.end()), placing.allocations);
                spawnFrames += kSpawnFrames;
            }
            for (int f = 0; f < kSteadyFrames; ++f)
                Measure(measured ? &steady : nullptr, [&] { session.Frame(); });
        };
        cycle(false);
        cycle(false);
        for (auto _ : state) cycle(true);
        reset.allocations += resetCall.allocations;
        Report(state, "reset", reset);
        Report(state, "resetCall", resetCall);
        Report(state, "spawn", spawn);
        Report(state, "steady", steady);
        state.counters["spawnAllocs"] = static_cast<double>(spawn.allocations) / spawnFrames;
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
}
BENCHMARK(BM_LiveObstacles)
    ->Arg(50)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
