// Trigger bookkeeping: the overlapping collider pairs of each step compared with those of the step before,
// turned into enter (new pair) and stay (continuing pair) notifications for the components of both objects.
//
// A pair reports enter on the step its overlap begins and stay on every later step while it lasts; a pair
// that ends is forgotten, so overlapping again reports enter again. Pairs are collected first and delivered
// after, and each call checks that both colliders still exist and run: callbacks may deactivate, destroy
// or re-parent objects. The vectors are reused, so steady stepping does not allocate.
#pragma once

#include <cstdint>
#include <vector>

#include "host/core/handle.h"

namespace host {
class Collider;
}

namespace host::physics_internal {

class TriggerTracker {
  public:
    // Room for a crowded scene up front: the pair lists otherwise grow during play whenever more pairs
    // overlap than ever before (an enlarged trigger sweeping a dense group).
    static constexpr std::size_t ReservedPairs = 256;
    TriggerTracker() {
        current_.reserve(ReservedPairs);
        previous_.reserve(ReservedPairs);
        deliveries_.reserve(ReservedPairs);
    }

    void BeginStep() { current_.clear(); }
    void AddOverlap(Collider& a, Collider& b);
    // Queues the step's notifications and keeps its pairs for the next step.
    void EndStep();
    // Calls the queued notifications; `running` tells whether a collider still takes part in the simulation.
    using RunningCheck = bool (*)(const Collider&);
    void Deliver(RunningCheck running);

    // A collider left the simulation: its pairs end now.
    void Drop(const Collider& collider);
    std::size_t PairCount() const { return previous_.size(); }

  private:
    struct Pair {
        std::uint64_t keyA;
        std::uint64_t keyB;
        Collider* a;
        Collider* b;
        bool SameAs(const Pair& o) const { return keyA == o.keyA && keyB == o.keyB; }
        bool operator<(const Pair& o) const { return keyA != o.keyA ? keyA < o.keyA : keyB < o.keyB; }
    };
    struct Delivery {
        Handle<Collider> a;
        Handle<Collider> b;
        bool enter;
    };

    static void Notify(const Handle<Collider>& self, const Handle<Collider>& other, bool enter,
                       RunningCheck running);

    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<Delivery> deliveries_;
};

}  // namespace host::physics_internal
