// Tween library cost per frame: 500 tweens playing inside 100 looping sequences, building sequences,
// and N top-level looping tweens against the anchor: a plain loop over structs that eases the same
// values with the same ease function (run in the same process, so the ratio holds on any machine).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "alloc_counter.h"
#include "host/core/engine.h"
#include "host/tween/tweens.h"

namespace {

constexpr int kSequences = 100;
constexpr int kTweensPerSequence = 5;
constexpr float kFrame = 1.0f / 60.0f;

constexpr std::array<host::Ease, 5> kEases{host::Ease::Linear, host::Ease::InSine, host::Ease::OutBack,
                                           host::Ease::InOutQuad, host::Ease::OutBounce};

std::array<float, kSequences * kTweensPerSequence> g_values{};
int g_loopsDone = 0;

// One looping sequence of five tweens with a callback between them, as the game's screens and obstacles use.
void BuildSequence(int sequenceIndex, host::LoopType loopType) {
    auto sequence = host::Tweens::Sequence();
    for (int i = 0; i < kTweensPerSequence; ++i) {
        float* value = &g_values[static_cast<std::size_t>(sequenceIndex * kTweensPerSequence + i)];
        // Staggered lengths so that sequences cross loop boundaries in different frames.
        const float duration = 0.1f + 0.01f * static_cast<float>((sequenceIndex + i) % 7);
        sequence.Append(host::Tweens::Float([value] { return *value; }, [value](float v) { *value = v; },
                                            static_cast<float>(i + 1), duration)
                            .SetEase(kEases[static_cast<std::size_t>(i)]));
        if (i == 2) sequence.AppendCallback([] { ++g_loopsDone; });
    }
    sequence.SetLoops(host::kEndlessLoops, loopType).SetIgnoreTimeScale(sequenceIndex % 2 == 0);
}

void UpdateRunningSequences(benchmark::State& state, host::LoopType loopType) {
    const host::Engine engine;  // the tweens are its own
    host::Tweens::SetCapacity(500, 100);
    for (int s = 0; s < kSequences; ++s) BuildSequence(s, loopType);
    // Every tween has started and every sequence has looped at least once before measuring.
    for (int frame = 0; frame < 120; ++frame) host::Tweens::Update(kFrame * 0.5f, kFrame);

    const testing_support::AllocationScope allocations;
    for (auto _ : state) {
        host::Tweens::Update(kFrame * 0.5f, kFrame);
        benchmark::DoNotOptimize(g_values.data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    state.counters["tweens"] = static_cast<double>(host::Tweens::AliveTweens());
    state.counters["sequences"] = static_cast<double>(host::Tweens::AliveSequences());
    host::Tweens::Reset();
}

void BM_Update500TweensIn100RestartSequences(benchmark::State& state) {
    UpdateRunningSequences(state, host::LoopType::Restart);
}
BENCHMARK(BM_Update500TweensIn100RestartSequences)->Unit(benchmark::kMicrosecond);

void BM_Update500TweensIn100YoyoSequences(benchmark::State& state) {
    UpdateRunningSequences(state, host::LoopType::Yoyo);
}
BENCHMARK(BM_Update500TweensIn100YoyoSequences)->Unit(benchmark::kMicrosecond);

// Building, completing and killing a sequence once the pools are warm: the churn of a level being played.
void BM_BuildAndCompleteSequence(benchmark::State& state) {
    const host::Engine engine;  // the tweens are its own
    host::Tweens::SetCapacity(500, 100);
    BuildSequence(0, host::LoopType::Restart);
    host::Tweens::Reset();

    const testing_support::AllocationScope allocations;
    for (auto _ : state) {
        auto sequence = host::Tweens::Sequence();
        for (int i = 0; i < kTweensPerSequence; ++i) {
            float* value = &g_values[static_cast<std::size_t>(i)];
            sequence.Append(host::Tweens::Float([value] { return *value; }, [value](float v) { *value = v; },
                                                1.0f, 0.2f));
        }
        sequence.AppendCallback([] { ++g_loopsDone; }).SetId("bench").OnKill([] { ++g_loopsDone; });
        sequence.Kill(true);
    }
    state.counters["allocs_per_sequence"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    host::Tweens::Reset();
}
BENCHMARK(BM_BuildAndCompleteSequence)->Unit(benchmark::kMicrosecond);

// N looping float tweens, each writing its own value through a setter, one update per frame.
std::vector<float> g_targets;

void BM_UpdateTopLevelTweens(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const host::Engine engine;  // the tweens are its own
    host::Tweens::SetCapacity(count, 1);
    g_targets.assign(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float* value = &g_targets[i];
        host::Tweens::Float([value] { return *value; }, [value](float v) { *value = v; }, 1.0f,
                            0.5f + 0.001f * static_cast<float>(i % 97))
            .SetEase(kEases[i % kEases.size()])
            .SetLoops(host::kEndlessLoops, host::LoopType::Yoyo);
    }
    for (int frame = 0; frame < 4; ++frame) host::Tweens::Update(kFrame, kFrame);
    const testing_support::AllocationScope allocations;
    for (auto _ : state) {
        host::Tweens::Update(kFrame, kFrame);
        benchmark::DoNotOptimize(g_targets.data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    host::Tweens::Reset();
}
BENCHMARK(BM_UpdateTopLevelTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The anchor: the same values eased the same way by a plain loop, yoyo included.
struct PlainTween {
    float* target;
    float start;
    float end;
    double elapsed;
    double duration;
    host::Ease ease;
};

void BM_UpdatePlainStructLoop(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    g_targets.assign(count, 0.0f);
    std::vector<PlainTween> tweens;
    for (std::size_t i = 0; i < count; ++i) {
        tweens.push_back({&g_targets[i], 0.0f, 1.0f, 0.0, 0.5 + 0.001 * static_cast<double>(i % 97),
                          kEases[i % kEases.size()]});
    }
    for (auto _ : state) {
        for (PlainTween& t : tweens) {
            t.elapsed += kFrame;
            const double cycle = std::floor(t.elapsed / t.duration);
            double fraction = (t.elapsed - cycle * t.duration) / t.duration;
            if (static_cast<std::int64_t>(cycle) % 2 == 1) fraction = 1.0 - fraction;
            const float eased = host::EvaluateEase(t.ease, static_cast<float>(fraction));
            *t.target = t.start + (t.end - t.start) * eased;
        }
        benchmark::DoNotOptimize(g_targets.data());
    }
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdatePlainStructLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
