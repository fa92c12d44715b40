/*
 * Builds an engine's events from the registry's key tuple, each in the slot given by its key's
 * compile-time-checked index, and routes access through a key to the current engine's table.
 */
#include "framework/events/events.h"

#include <cstdio>
#include <cstdlib>

#include "host/core/engine.h"

namespace Tessel {

namespace {
// Each key's index is its place in the declaration order, and every place has a key.
constexpr bool KeysInOrder() {
    std::size_t place = 0;
    bool inOrder = true;
    std::apply([&](const auto&... key) { ((inOrder = inOrder && key.index == place++), ...); },
               Events::Keys());
    // Also ties the tuple to Count: 26 keys in order would end with place at 26, not 27.
    return inOrder && place == Events::Count;
}
static_assert(KeysInOrder());
}  // namespace

EventTable::EventTable() {
    std::apply([this](const auto&... key) { (Make(key), ...); }, Events::Keys());
}

EventTable::~EventTable() {
    for (const IEvent* event : all_) {
        // Free-function subscribers may remain, as they have no target object to outlive.
        if (const std::size_t bound = event->BoundSubscriberCount()) {
            std::fprintf(
                stderr,
                "Tessel::EventTable: %.*s still has %zu subscriber(s) bound to objects as its engine "
                "ends; end what holds them (its Subscriptions) before the engine\n",
                static_cast<int>(event->name.size()), event->name.data(), bound);
            std::abort();
        }
    }
}

EventTable& EventTable::Current() {
    host::Engine& engine = host::Engine::Current();
    // Calls, subscriptions and counts made through a key all pass this check; a Subscription
    // leaving does not, since it kept the event's address.
    engine.Rendering().Check("Tessel::Events",
                             "drawing changes no game state: raise or subscribe from a step");
    return engine.State<EventTable>();
}

std::span<IEvent* const, Events::Count> Events::All() {
    return EventTable::Current().All();
}

}  // namespace Tessel
