// What recording a session costs a frame: the bot plays the first levels through the frame loop twice
// with the same seed, once recorded (its input as script lines, a dt line a frame, a checkpoint each
// second, to a file by the writer thread) and once not, one after the other in each iteration. The two
// games are the same frame for frame, so the difference in heap allocations per frame is the
// recording's own; the recorder's hooks are also timed and counted on their own.
//
//   build/release/bench/recording_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "alloc_counter.h"
#include "game/app/game_checkpoints.h"
#include "game/app/game_run.h"
#include "game/app/game_session.h"
#include "host/app/frame_loop.h"
#include "host/app/recording_writer.h"
#include "host/app/session_recorder.h"
#include "host/core/log.h"
#include "host/core/random.h"

namespace {

using testing_support::AllocationScope;

constexpr int kFrames = 3600;    // a minute of play at 60 frames a second
constexpr int kWarmFrames = 60;  // the first second makes the buffers and the header
constexpr std::uint64_t kSeed = 11;

// Forwards to the recorder, timing each call and counting what it allocates.
class TimedObserver final : public host::FrameObserver {
  public:
    explicit TimedObserver(host::FrameObserver& inner) : inner_(inner) {}
    bool RecordsInput() const override { return true; }
    void FrameStarts(host::Engine& engine, int frame, float delta) override {
        Timed([&] { inner_.FrameStarts(engine, frame, delta); });
    }
    void Input(const host::ScriptEvent& event) override {
        Timed([&] { inner_.Input(event); });
    }
    std::optional<int> FrameDone(host::Engine& engine, int frame) override {
        std::optional<int> code;
        Timed([&] { code = inner_.FrameDone(engine, frame); });
        return code;
    }
    // The hooks' time and allocations since the last call.
    void Take(double& us, std::uint64_t& allocations) {
        us = us_;
        allocations = allocations_;
        us_ = 0.0;
        allocations_ = 0;
    }

  private:
    template <typename F>
    void Timed(F&& f) {
        const AllocationScope scope;
        const auto start = std::chrono::steady_clock::now();
        f();
        us_ += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        allocations_ += scope.Count();
    }
    host::FrameObserver& inner_;
    double us_ = 0.0;
    std::uint64_t allocations_ = 0;
};

struct Frame {
    double us = 0.0;
    std::uint64_t allocations = 0;
    double hookUs = 0.0;
    std::uint64_t hookAllocations = 0;
};

// One bot game of kFrames frames in a throw-away data folder; `recorded` writes its recording there.
std::vector<Frame> Play(bool recorded, std::uintmax_t& bytes) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quarro-recording-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    host::RandomSeed::Set(kSeed);
    std::vector<Frame> frames;
    frames.reserve(kFrames);
    {
        Quarro::GameSession session({.dataDir = dir});
        std::optional<host::RecordingWriter> writer;
        std::optional<Quarro::GameCheckpoints> checkpoints;
        std::optional<host::SessionRecorder> recorder;
        std::optional<TimedObserver> timed;
        if (recorded) {
            writer.emplace(std::vector<std::filesystem::path>{dir / "session.txt"});
            checkpoints.emplace(session.Engine());
            recorder.emplace(*writer, *checkpoints, nullptr, Quarro::GameSession::FrameTime);
            host::ScriptHeader header;
            header.seed = kSeed;
            recorder->Begin({"bench"}, header);
            timed.emplace(*recorder);
        }
        Quarro::GameRun run(session, {.autoplay = true, .recording = writer ? &*writer : nullptr});
        host::HeadlessWindow window;
        host::FrameLoop loop(window, run,
                             {.frames = kFrames,
                              .frameTime = Quarro::GameSession::FrameTime,
                              .paced = false,
                              .leaveAtEnd = false,
                              .observer = timed ? &*timed : nullptr});
        for (int i = 0; i < kFrames; ++i) {
            Frame f;
            const AllocationScope scope;
            const auto start = std::chrono::steady_clock::now();
            if (!loop.Step()) break;
            f.us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            f.allocations = scope.Count();
            if (timed) timed->Take(f.hookUs, f.hookAllocations);
            frames.push_back(f);
        }
        if (recorder) recorder->Finish(loop.FramesRun(), "{}");
    }
    std::error_code ignored;
    bytes = recorded ? std::filesystem::file_size(dir / "session.txt", ignored) : 0;
    std::filesystem::remove_all(dir, ignored);
    return frames;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Percentile99(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() * 99 / 100];
}

double Max(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

void BM_RecordedAgainstPlain(benchmark::State& state) {
    host::Log::SetEcho(false);
    std::vector<double> plainUs, recordedUs, hookUs;
    double extraAllocations = 0.0, hookAllocations = 0.0, framesAllocatingMore = 0.0, steadyFrames = 0.0;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        std::uintmax_t none = 0;
        const std::vector<Frame> plain = Play(false, none);
        const std::vector<Frame> recorded = Play(true, bytes);
        const std::size_t n = std::min(plain.size(), recorded.size());
        for (std::size_t i = kWarmFrames; i < n; ++i) {
            plainUs.push_back(plain[i].us);
            recordedUs.push_back(recorded[i].us);
            hookUs.push_back(recorded[i].hookUs);
            const auto more =
                static_cast<double>(recorded[i].allocations) - static_cast<double>(plain[i].allocations);
            extraAllocations += more;
            framesAllocatingMore += more > 0 ? 1.0 : 0.0;
            hookAllocations += static_cast<double>(recorded[i].hookAllocations);
            steadyFrames += 1.0;
        }
    }
    state.counters["medianFrameUsPlain"] = Median(plainUs);
    state.counters["medianFrameUsRecorded"] = Median(recordedUs);
    state.counters["medianHookUs"] = Median(hookUs);
    state.counters["p99HookUs"] = Percentile99(hookUs);
    state.counters["maxHookUs"] = Max(hookUs);
    state.counters["p99FrameUsPlain"] = Percentile99(plainUs);
    state.counters["p99FrameUsRecorded"] = Percentile99(recordedUs);
    state.counters["extraAllocsPerFrame"] = steadyFrames > 0 ? extraAllocations / steadyFrames : 0.0;
    state.counters["framesAllocatingMore"] = framesAllocatingMore;
    state.counters["hookAllocs"] = hookAllocations;
    state.counters["bytesPerMinute"] = static_cast<double>(bytes) * 3600.0 / kFrames;
}
BENCHMARK(BM_RecordedAgainstPlain)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
