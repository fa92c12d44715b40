#include "framework/events/events.h"

#include "host/core/engine.h"

namespace Tessel {

namespace {
// Each key's index is its place in the declaration order, and every place has a key.
constexpr bool KeysInOrder() {
    std::size_t place = 0;
    bool inOrder = true;
    std::apply([&](const auto&... key) { ((inOrder = inOrder && key.index == place++), ...); },
               Events::Keys());
    return inOrder && place == Events::Count;
}
static_assert(KeysInOrder());
}  // namespace

EventTable::EventTable() {
    std::apply([this](const auto&... key) { (Make(key), ...); }, Events::Keys());
}

EventTable& EventTable::Current() {
    host::Engine& engine = host::Engine::Current();
    engine.Rendering().Check("Tessel::Events",
                             "drawing changes no game state: raise or subscribe from a step");
    return engine.State<EventTable>();
}

std::span<IEvent* const, Events::Count> Events::All() {
    return EventTable::Current().All();
}

}  // namespace Tessel
