// Cost of one physics step in a road scene: resting obstacles, a turning kinematic group, the hole's
// triggers and the ball's trigger moving, with heap allocations per step (ours and Bullet's).
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "alloc_counter.h"
#include "host/core/engine.h"
#include "host/core/layers.h"
#include "host/physics/box_collider.h"
#include "host/physics/physics_settings.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"
#include "host/physics/sphere_collider.h"

namespace {

using host::Vec3;

// Process-wide, so a reader takes the difference of two loads. Relaxed order is enough because the
// count guards no other memory.
std::atomic<std::uint64_t> g_bulletAllocations{0};
void* CountedAlloc(std::size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
// Releases what CountedAlloc took from malloc, so the two must be installed as a pair. Frees are
// not counted.
void CountedFree(void* p) {
    std::free(p);
}

// `body` picks how the box moves: 0 adds no rigidbody, 1 a kinematic one, and a larger value such
// as 2 a dynamic one.
host::GameObject& Box(host::Engine& engine, Vec3 at, Vec3 size, int layer, int body) {
    host::GameObject& o = engine.CreateObject("box");
    o.SetLayer(layer);
    o.GetTransform().SetPosition(at);
    if (body > 0) o.AddComponent<host::Rigidbody>().SetIsKinematic(body == 1);
    o.AddComponent<host::BoxCollider>().SetSize(size);
    return o;
}

host::GameObject& Trigger(host::Engine& engine, Vec3 at, float radius, int layer, bool kinematic) {
    host::GameObject& o = engine.CreateObject("trigger");
    o.SetLayer(layer);
    o.GetTransform().SetPosition(at);
    if (kinematic) o.AddComponent<host::Rigidbody>().SetIsKinematic(true);
    auto& sphere = o.AddComponent<host::SphereCollider>();
    sphere.SetRadius(radius);
    sphere.SetIsTrigger(true);
    return o;
}

void BM_PhysicsStep(benchmark::State& state) {
    const int obstacles = static_cast<int>(state.range(0));
    // Declared before the world that refers to it, so it is destroyed after that world.
    host::Engine engine;
    host::PhysicsWorld physics(engine);
    host::PhysicsSettings::Load().Apply(physics);
    // The project's layers, by the names its physics file gives them.
    const int road = host::Layers::NameToLayer("Road"),
              standing = host::Layers::NameToLayer("ObstacleOutHole");
    const int magnetLayer = host::Layers::NameToLayer("Magnet"),
              changerLayer = host::Layers::NameToLayer("HoleLayerChanger");
    const int ballLayer = host::Layers::NameToLayer("Ball");

    // Slabs 20 long at z = 0, 20, ... 80 join into one road from z = -10 to 90, with its top at y
    // = 0.
    for (int i = 0; i < 5; ++i) Box(engine, {0, -0.5f, 20.0f * i}, {8, 1, 20}, road, 0);
    for (int i = 0; i < obstacles; ++i) {
        // Rows of seven, x from -3 to 3 and 1.5 apart in z; the integer division picks the row.
        // Obstacle 199 lands in row 28 at x = 0, z = 47, well short of the turning group near z =
        // 80.
        Box(engine, {-3.0f + static_cast<float>(i % 7), 0.5f, 5.0f + 1.5f * static_cast<float>(i / 7)},
            Vec3(0.8f), standing, 2);
    }
    std::vector<host::Transform*> turning;
    // All twenty start at one point; the first advance spreads them out before any physics step
    // runs.
    for (int i = 0; i < 20; ++i)
        turning.push_back(&Box(engine, {0, 0.5f, 0}, Vec3(0.6f), standing, 1).GetTransform());
    auto& magnet = Trigger(engine, {0, 0.5f, 8}, 2.5f, magnetLayer, false).GetTransform();
    auto& changer = Trigger(engine, {0, 0.5f, 8}, 1.2f, changerLayer, false).GetTransform();
    auto& ball = Trigger(engine, {0, 0.5f, 0}, 0.5f, ballLayer, true).GetTransform();

    float t = 0;
    auto advance = [&] {
        t += 0.02f;
        // A turning group far ahead, the hole sliding sideways over resting obstacles, the ball swaying.
        for (std::size_t i = 0; i < turning.size(); ++i) {
            // 0.314 is about a twentieth of a full turn, so twenty boxes ring the circle evenly.
            // At t = 0 box 5 has a = 1.57 and sits near x = 3 * cos(1.57) = 0, z = 83.
            const float a = t + 0.314f * static_cast<float>(i);
            turning[i]->SetPosition({3.0f * std::cos(a), 0.5f, 80.0f + 3.0f * std::sin(a)});
        }
        const float x = 2.0f * std::sin(t);
        magnet.SetPosition({x, 0.5f, 8});
        changer.SetPosition({x, 0.5f, 8});
        ball.SetPosition({std::sin(2 * t), 0.5f, 0});
        // Steps last, so that it sees the positions just set.
        physics.OnFixedStep(0.02f);
    };
    for (int i = 0; i < 300; ++i) advance();  // settle: resting obstacles fall asleep

    // Baselines are taken after setup and settling, so their allocations stay out of the per-step
    // figures.
    const auto ours = testing_support::AllocationCount();
    const auto bullet = g_bulletAllocations.load();
    for (auto _ : state) advance();
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs/step"] = static_cast<double>(testing_support::AllocationCount() - ours) / steps;
    state.counters["bt_allocs/step"] = static_cast<double>(g_bulletAllocations.load() - bullet) / steps;
    // A snapshot after the last step, not an average like the two counters above.
    state.counters["trigger_pairs"] = static_cast<double>(physics.TriggerPairCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Before any Bullet object exists, so that every Bullet allocation is counted.
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so anything left is a mistyped argument and ends
    // the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
