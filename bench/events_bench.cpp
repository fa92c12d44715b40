// Cost of calling an event with 1, 10 and 100 subscribers, and heap allocations per call (goal 0), with
// the anchor in the same process: a plain vector of std::function called in a loop. The reset pattern
// (every subscriber leaves from inside one call) runs twice, by hand-paired operators and by scoped
// subscriptions, so their ratio shows what the scoping costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "alloc_counter.h"
#include "framework/events/event.h"
#include "framework/events/subscriptions.h"

namespace {

using Tessel::Bind;
using Tessel::Event;
using Tessel::Subscriptions;

class Subscriber {
  public:
    void OnEvent() { benchmark::DoNotOptimize(++calls); }
    void OnValue(int value) { benchmark::DoNotOptimize(calls += static_cast<std::uint64_t>(value)); }
    // The pooled-element pattern: leave the event from inside its call.
    void OnLeave() {
        ++calls;
        (*event) - Bind<&Subscriber::OnLeave>(this);
    }

    std::uint64_t calls = 0;
    Event<>* event = nullptr;
};

// The same pattern through a held subscription, as the game's pooled elements do it.
class ScopedSubscriber {
  public:
    void Subscribe(Event<>& event) { subscriptions.Add(event, Bind<&ScopedSubscriber::OnLeave>(this)); }
    void OnLeave() {
        ++calls;
        subscriptions.Clear();
    }

    std::uint64_t calls = 0;
    Subscriptions<1> subscriptions;
};

void ReportAllocations(benchmark::State& state, const testing_support::AllocationScope& scope) {
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
}

void BM_Call(benchmark::State& state) {
    Event<> event{"Bench"};
    std::deque<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    for (auto& s : subscribers) event + Bind<&Subscriber::OnEvent>(&s);
    const testing_support::AllocationScope allocations;
    for (auto _ : state) event.Call();
    ReportAllocations(state, allocations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Call)->Arg(1)->Arg(10)->Arg(100);

// The anchor for BM_Call.
void BM_CallPlainFunctionVector(benchmark::State& state) {
    std::deque<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    std::vector<std::function<void()>> callbacks;
    for (auto& s : subscribers) callbacks.emplace_back([&s] { s.OnEvent(); });
    for (auto _ : state) {
        for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) (*it)();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CallPlainFunctionVector)->Arg(1)->Arg(10)->Arg(100);

void BM_CallInt(benchmark::State& state) {
    Event<int> event{"BenchInt"};
    std::deque<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    for (auto& s : subscribers) event + Bind<&Subscriber::OnValue>(&s);
    const testing_support::AllocationScope allocations;
    int value = 0;
    for (auto _ : state) event.Call(++value & 7);
    ReportAllocations(state, allocations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CallInt)->Arg(1)->Arg(10)->Arg(100);

// One warm-up round, then the timed rounds with their allocations; each round touches range(0) items.
template <typename Round>
void MeasureRounds(benchmark::State& state, Round round) {
    round();
    const testing_support::AllocationScope allocations;
    for (auto _ : state) round();
    ReportAllocations(state, allocations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Subscribe N, then one call in which every subscriber removes itself (a reset returning all pooled
// elements). The list keeps its capacity, so after the first round nothing is allocated.
void BM_SubscribeAndSelfRemoveInCall(benchmark::State& state) {
    Event<> event{"BenchReset"};
    std::deque<Subscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    for (auto& s : subscribers) s.event = &event;
    MeasureRounds(state, [&] {
        for (auto& s : subscribers) event + Bind<&Subscriber::OnLeave>(&s);
        event.Call();
    });
}
BENCHMARK(BM_SubscribeAndSelfRemoveInCall)->Arg(1)->Arg(10)->Arg(100)->Arg(3000);

void BM_ScopedSubscribeAndSelfRemoveInCall(benchmark::State& state) {
    Event<> event{"BenchScopedReset"};
    std::deque<ScopedSubscriber> subscribers(static_cast<std::size_t>(state.range(0)));
    MeasureRounds(state, [&] {
        for (auto& s : subscribers) s.Subscribe(event);
        event.Call();
    });
}
BENCHMARK(BM_ScopedSubscribeAndSelfRemoveInCall)->Arg(1)->Arg(10)->Arg(100)->Arg(3000);

}  // namespace

BENCHMARK_MAIN();
