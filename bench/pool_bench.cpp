// Object pool cost once the pools have grown: retrieve and return of a warm pool (goal: no allocation),
// with and without a placement callback, and taking a whole batch back at once.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "framework/events/events.h"
#include "framework/pool/pools_manager.h"
#include "host/core/engine.h"
#include "host/core/random.h"
#include "host/core/resources.h"

namespace {

using Tessel::Pool::PoolsManager;

// A pooled element as the game's are: subscribed to the reset event while lent out.
class Segment : public Tessel::Pool::PoolableElement {
  public:
    void Subscribe() override { Tessel::Events::GamePreReset + Tessel::Bind<&Segment::OnGamePreReset>(this); }
    void Unsubscribe() override {
        Tessel::Events::GamePreReset - Tessel::Bind<&Segment::OnGamePreReset>(this);
    }
    void OnRetrieved() override { SetScale(1.0f); }
    void OnGamePreReset() { PoolsManager::ReturnElement(this); }
};

// An engine with one pool of two templates (each with a child), set up from a throw-away asset folder.
class WarmPool {
  public:
    WarmPool() {
        host::ComponentRegistry::Register<Segment>("Segment");
        host::RandomSeed::Set(1);
        root_ = std::filesystem::temp_directory_path() / ("quarro-pool-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "prefabs");
        for (const char* name : {"SegmentA", "SegmentB"}) {
            std::ofstream(root_ / "prefabs" / (std::string(name) + ".json"))
                << R"({"name": ")" << name
                << R"(", "components": [{"type": "Segment"}], "children": [{"name": "Stripe"}]})";
        }
        host::Resources::SetRoot(root_);
        PoolsManager::Setup();
    }
    ~WarmPool() {
        PoolsManager::ReturnElements<Segment>();
        host::Resources::SetRoot(QUARRO_ASSET_DIR);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Grows the pool to `count` elements and returns them all, then runs a few rounds so that every
    // list and subscriber vector has reached its size.
    void Warm(int count) {
        std::vector<Segment*> out;
        for (int i = 0; i < count; ++i) out.push_back(PoolsManager::RetrieveElement<Segment>());
        for (Segment* s : out) PoolsManager::ReturnElement(s);
        for (int i = 0; i < 4 * count; ++i)
            PoolsManager::ReturnElement(PoolsManager::RetrieveElement<Segment>());
    }

  private:
    host::Engine engine_;
    std::filesystem::path root_;
};

void ReportAllocations(benchmark::State& state, const testing_support::AllocationScope& scope) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(scope.Count()), benchmark::Counter::kAvgIterations);
}

void BM_RetrieveReturnWarm(benchmark::State& state) {
    WarmPool pool;
    pool.Warm(static_cast<int>(state.range(0)));
    const testing_support::AllocationScope allocations;
    for (auto _ : state) {
        Segment* s = PoolsManager::RetrieveElement<Segment>();
        benchmark::DoNotOptimize(s);
        PoolsManager::ReturnElement(s);
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_RetrieveReturnWarm)->Arg(1)->Arg(64)->Unit(benchmark::kNanosecond);

// The road generator's call: the element is placed before it becomes active.
void BM_RetrieveReturnWarmWithPlacement(benchmark::State& state) {
    WarmPool pool;
    pool.Warm(8);
    float z = 0.0f;
    const testing_support::AllocationScope allocations;
    for (auto _ : state) {
        z += 1.0f;
        Segment* s = PoolsManager::RetrieveElement<Segment>([z](Segment* e) {
            e->SetPosition({0.0f, 0.0f, z});
        });
        PoolsManager::ReturnElement(s);
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_RetrieveReturnWarmWithPlacement)->Unit(benchmark::kNanosecond);

// A level's worth of obstacles out at once, all returning themselves from the reset event.
void BM_ThirtyOutThenResetReturnsThem(benchmark::State& state) {
    WarmPool pool;
    pool.Warm(30);
    const testing_support::AllocationScope allocations;
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) PoolsManager::RetrieveElement<Segment>();
        Tessel::Events::GamePreReset.Call();
    }
    ReportAllocations(state, allocations);
    state.counters["pool_size"] = static_cast<double>(PoolsManager::PoolSizes().at("Segment"));
}
BENCHMARK(BM_ThirtyOutThenResetReturnsThem)->Unit(benchmark::kMicrosecond);

void BM_ThirtyOutThenReturnElements(benchmark::State& state) {
    WarmPool pool;
    pool.Warm(30);
    const testing_support::AllocationScope allocations;
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) PoolsManager::RetrieveElement<Segment>();
        PoolsManager::ReturnElements<Segment>();
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_ThirtyOutThenReturnElements)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
