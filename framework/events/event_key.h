// One event of the registry by name, standing for that event of the current engine: a call, a
// subscription or a count goes to the current engine's instance (EventTable), so two engines in one
// process never hear each other.
#pragma once

#include <cstddef>
#include <string_view>

#include "framework/events/callback.h"
#include "framework/events/event.h"

namespace Tessel {

template <typename... Ts>
class EventKey {
  public:
    using Callback = Tessel::Callback<Ts...>;

    constexpr EventKey(std::size_t entryIndex, std::string_view entryName)
        : index(entryIndex), name(entryName) {}

    // The current engine's event (defined with EventTable).
    Event<Ts...>& Get() const;
    Event<Ts...>& operator*() const { return Get(); }
    Event<Ts...>* operator->() const { return &Get(); }

    void Call(const Ts&... payload) const { Get().Call(payload...); }
    Event<Ts...>& operator+(const Callback& callback) const { return Get() + callback; }
    Event<Ts...>& operator-(const Callback& callback) const { return Get() - callback; }
    Event<Ts...>& operator+=(const Callback& callback) const { return Get() + callback; }
    Event<Ts...>& operator-=(const Callback& callback) const { return Get() - callback; }
    std::size_t SubscriberCount() const { return Get().SubscriberCount(); }

    const std::size_t index;  // in the registry's declaration order
    const std::string_view name;
};

}  // namespace Tessel
