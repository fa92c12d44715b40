/*
 * Turns the raw overlaps of one step into enter and stay calls. AddOverlap stores each pair with
 * its smaller key first, EndStep sorts and compares the list with the previous step's, and Deliver
 * then calls the components on both sides. The queue holds handles rather than pointers, because a
 * callback can destroy a collider named in a later delivery.
 */
#include "host/physics/internal/trigger_tracker.h"

#include <algorithm>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/physics/collider.h"

namespace host::physics_internal {
namespace {
std::uint64_t KeyOf(const Collider& c) {
    const HandleTable::Id id = c.HandleId();
    // Index 3 with generation 2 gives 0x0000000300000002.
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}
}  // namespace

void TriggerTracker::AddOverlap(Collider& a, Collider& b) {
    Pair p{KeyOf(a), KeyOf(b), &a, &b};
    // One order for both directions, so that (a, b) and (b, a) count as the same pair.
    if (p.keyB < p.keyA) p = Pair{p.keyB, p.keyA, &b, &a};
    current_.push_back(p);
}

void TriggerTracker::EndStep() {
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                   current_.end());
    // Both lists are sorted: one merge walk finds the new and the continuing pairs.
    auto old = previous_.begin();
    // With 1-2 and 1-5 before and 1-2 and 3-4 now, 1-2 is a stay, 3-4 an enter, and 1-5 is passed
    // over without a call.
    for (const Pair& p : current_) {
        while (old != previous_.end() && *old < p) ++old;
        const bool continuing = old != previous_.end() && old->SameAs(p);
        deliveries_.push_back(Delivery{Handle<Collider>(p.a), Handle<Collider>(p.b), !continuing});
    }
    previous_.swap(current_);
}

void TriggerTracker::Drop(const Collider& collider) {
    const std::uint64_t key = KeyOf(collider);
    // Erasing keeps the list sorted, as the merge in EndStep needs. Deliveries already queued
    // remain; Notify checks them itself.
    std::erase_if(previous_, [key](const Pair& p) { return p.keyA == key || p.keyB == key; });
}

void TriggerTracker::Deliver(RunningCheck running) {
    // Callbacks never touch this list; the index walk stays valid whatever they do.
    for (std::size_t i = 0; i < deliveries_.size(); ++i) {
        const Delivery d = deliveries_[i];
        Notify(d.a, d.b, d.enter, running);
        Notify(d.b, d.a, d.enter, running);
    }
    deliveries_.clear();
}

void TriggerTracker::Notify(const Handle<Collider>& self, const Handle<Collider>& other, bool enter,
                            RunningCheck running) {
    // Liveness is checked before every call: the previous one may have deactivated or destroyed either side.
    for (std::size_t i = 0;; ++i) {
        Collider* me = self.Get();
        Collider* them = other.Get();
        if (!me || !them || !running(*me) || !running(*them)) return;
        // Fetched again on each turn, since a callback may add or remove components.
        const auto& components = me->Object().Components();
        if (i >= components.size()) return;
        Component& c = *components[i];
        if (!c.IsActiveAndEnabled()) continue;
        Guarded("physics", [&] {
            if (enter) {
                c.OnTriggerEnter(*them);
            } else {
                c.OnTriggerStay(*them);
            }
        });
    }
}

}  // namespace host::physics_internal
