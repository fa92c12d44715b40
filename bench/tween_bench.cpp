// Tween library cost per frame: 500 tweens playing inside 100 looping sequences, and building sequences.
#include <benchmark/benchmark.h>

#include <array>

#include "alloc_counter.h"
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
    host::Tweens::Reset();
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
    host::Tweens::Reset();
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

}  // namespace

BENCHMARK_MAIN();
