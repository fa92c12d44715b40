// Frame cost of the game headless (game and physics, null renderer) on the densest authored level, as
// the autoplay bot plays it: one warm-up attempt, then ten measured attempts of the same level. Reports the
// median and 99th-percentile cost of a frame, the frames that complete the level (and store it: the
// slowest and the median of them), heap allocations per frame (frames that create no obstacle group
// apart from those that do) and how much the pools grew after the warm-up. The bot's own work is not
// counted in the frame; its look at the scene is reported apart (medianBotUs).
//
//   build/release/bench/game_bench
#include <benchmark/benchmark.h>
#include <unistd.h>
#include "content_counts.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "framework/pool/pools_manager.h"
#include "game/app/game_session.h"
#include "game/app/play_counters.h"
#include "game/bot/autoplay_bot.h"
#include "game/flow/game_manager.h"
#include "game/generation/generation_manager.h"
#include "game/generation/obstacle_generator.h"
#include "host/core/log.h"
#include "host/core/resources.h"
#include "host/store/sqlite_store.h"

namespace {

// The authored level (index) with the most obstacles, as the loaded settings have them.
int DensestLevel(int& obstacles) {
    int best = 0;
    obstacles = -1;
    const auto& levels = Quarro::GenerationManager::GetLevels();
    for (std::size_t level = 0; level < levels.size(); ++level) {
        int count = 0;
        for (const host::Template* group : levels[level].obstaclesTemplates)
            count += bench_content::CountObstacles(group->Root());
        if (count > obstacles) best = static_cast<int>(level), obstacles = count;
    }
    return best;
}

template <typename T>
T Percentile(std::vector<T> values, double p) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

int PoolTotal() {
    int total = 0;
    for (const auto& [name, size] : Tessel::Pool::PoolsManager::PoolSizes()) total += size;
    return total;
}

// A headless game in a throw-away data folder, played by the bot.
class BotGame {
  public:
    BotGame()
        : dir_(std::filesystem::temp_directory_path() / ("quarro-game-bench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        session_ = std::make_unique<Quarro::GameSession>(Quarro::SessionOptions{.dataDir = dir_});
        counters_.emplace(session_->Engine());
        generator_ = session_->Engine().FindComponent<Quarro::ObstacleGenerator>();
    }
    ~BotGame() {
        counters_.reset();  // it hears the session's events
        session_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    struct Frame {
        double ms;
        double botMs;  // the bot's look at the scene before the frame (not part of `ms`)
        std::uint64_t allocations;
        bool createsGroup;  // a group was created in this frame, or is placing its obstacles
        bool completes;     // the level was completed in this frame (its progress is stored)
    };

    // One attempt at `level` from the start screen to the finish line (or `maxFrames`).
    void Attempt(int level, int maxFrames, std::vector<Frame>* frames) {
        session_->Store().SetInt("level", level);
        Quarro::GameManager::ResetGame();  // as the R key does
        const int completed = counters_->LevelsCompleted();
        int sinceGroup = 0;  // the reset has just made the first group
        for (int f = 0; f < maxFrames && counters_->LevelsCompleted() == completed; ++f) {
            const auto botStart = std::chrono::steady_clock::now();
            bot_.Play(session_->Engine());
            const auto botEnd = std::chrono::steady_clock::now();
            const int groupsBefore = generator_->generationIndex;
            const testing_support::AllocationScope allocations;
            const auto start = std::chrono::steady_clock::now();
            session_->Frame();
            const auto end = std::chrono::steady_clock::now();
            const std::uint64_t allocated = allocations.Count();
            // The group is made in one frame, places 30 obstacles in its first own frame and the rest in
            // the next one.
            sinceGroup = generator_->generationIndex != groupsBefore ? 0 : sinceGroup + 1;
            if (frames)
                frames->push_back({std::chrono::duration<double, std::milli>(end - start).count(),
                                   std::chrono::duration<double, std::milli>(botEnd - botStart).count(),
                                   allocated, sinceGroup <= 2, counters_->LevelsCompleted() != completed});
        }
    }

    const Quarro::PlayCounters& Counters() const { return *counters_; }
    host::KeyValueStore& Store() { return session_->Store(); }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<Quarro::GameSession> session_;
    Quarro::ObstacleGenerator* generator_ = nullptr;
    Quarro::AutoplayBot bot_;
    std::optional<Quarro::PlayCounters> counters_;  // made with the session
};

// One warm-up attempt at `level`, then one measured attempt per benchmark iteration.
void PlayAndReport(benchmark::State& state, BotGame& game, int level, const std::string& label) {
    constexpr int maxFrames = 60 * 120;
    game.Attempt(level, maxFrames, nullptr);  // warm-up: the pools grow to what the level needs
    const int warmFailures = game.Counters().Failures();
    const std::map<std::string, int> warmPools = Tessel::Pool::PoolsManager::PoolSizes();
    const int warmTotal = PoolTotal();
    std::vector<BotGame::Frame> frames;
    for (auto _ : state) {
        const std::size_t first = frames.size();
        game.Attempt(level, maxFrames, &frames);
        double seconds = 0.0;
        for (std::size_t i = first; i < frames.size(); ++i) seconds += frames[i].ms / 1000.0;
        state.SetIterationTime(seconds);
    }

    std::vector<double> ms, completing, bot;
    std::vector<std::uint64_t> quiet, group;
    for (const BotGame::Frame& f : frames) {
        ms.push_back(f.ms);
        bot.push_back(f.botMs);
        if (f.completes) completing.push_back(f.ms);
        (f.createsGroup ? group : quiet).push_back(f.allocations);
    }
    auto mean = [](const std::vector<std::uint64_t>& v) {
        double sum = 0.0;
        for (std::uint64_t x : v) sum += static_cast<double>(x);
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    std::string grown;
    for (const auto& [name, size] : Tessel::Pool::PoolsManager::PoolSizes()) {
        const auto it = warmPools.find(name);
        if (it == warmPools.end() || it->second != size) grown += " " + name;
    }
    state.SetLabel(label + (grown.empty() ? "" : ", pools grown after warm-up:" + grown));
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["medianFrameMs"] = Percentile(ms, 0.5);
    state.counters["p99FrameMs"] = Percentile(ms, 0.99);
    state.counters["medianBotUs"] = 1000.0 * Percentile(bot, 0.5);
    state.counters["maxFrameMs"] = *std::max_element(ms.begin(), ms.end());
    // The frame that stores the level's completion, against a steady (median) frame.
    state.counters["completionFrameMs"] = Percentile(completing, 1.0);
    state.counters["completionPerMedian"] = Percentile(completing, 1.0) / Percentile(ms, 0.5);
    // The same for the median completing frame: on a loaded machine one of the few completions may be
    // preempted, which the slowest shows and the median does not.
    state.counters["completionMedianMs"] = Percentile(completing, 0.5);
    state.counters["completionMedianPerMedian"] = Percentile(completing, 0.5) / Percentile(ms, 0.5);
    state.counters["allocsPerQuietFrame"] = mean(quiet);
    state.counters["maxAllocsQuietFrame"] = quiet.empty() ? 0.0 : static_cast<double>(Percentile(quiet, 1.0));
    state.counters["quietFramesAllocating"] =
        static_cast<double>(std::count_if(quiet.begin(), quiet.end(), [](std::uint64_t n) { return n > 0; }));
    state.counters["allocsPerGroupFrame"] = mean(group);
    state.counters["maxAllocsGroupFrame"] = group.empty() ? 0.0 : static_cast<double>(Percentile(group, 1.0));
    state.counters["groupFramesAllocating"] =
        static_cast<double>(std::count_if(group.begin(), group.end(), [](std::uint64_t n) { return n > 0; }));
    state.counters["poolGrowthAfterWarmup"] = PoolTotal() - warmTotal;
    state.counters["failures"] = game.Counters().Failures() - warmFailures;
    state.counters["warmupFailures"] = warmFailures;
}

void BM_DensestLevelHeadless(benchmark::State& state) {
    host::Log::SetEcho(false);
    BotGame game;
    int obstacles = 0;
    const int level = DensestLevel(obstacles);
    PlayAndReport(state, game, level,
                  "level " + std::to_string(level + 1) + " (" + std::to_string(obstacles) + " obstacles)");
}
BENCHMARK(BM_DensestLevelHeadless)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// A random level far into the game, whose store key and stored composition (six groups) are longer
// than a short string: the composition is read back several times a frame.
void BM_RandomLevelHeadless(benchmark::State& state) {
    host::Log::SetEcho(false);
    BotGame game;
    constexpr int level = 1234;
    const std::string composition = "17,11,15,13,16,10";
    game.Store().SetString(std::to_string(level) + "LvlObstacles", composition);
    PlayAndReport(state, game, level, "level " + std::to_string(level + 1) + " (groups " + composition + ")");
}
BENCHMARK(BM_RandomLevelHeadless)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
