// One subscription to one event that ends when it goes: destroyed, reset, or replaced by another.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <utility>

#include "framework/events/callback.h"
#include "framework/events/event.h"
#include "framework/events/event_key.h"
#include "framework/events/i_event.h"

namespace Tessel {

template <std::size_t Capacity>
class Subscriptions;

// Subscribing is Event::operator+ and leaving is Event::operator-, written once here so that the two
// cannot drift apart. The subscription holds the event and the callback (no allocation); the event must
// outlive it, which an engine's events do for every component of that engine. Moving hands the subscription
// over, not its target: the callback still names the object it was bound to.
class Subscription {
  public:
    constexpr Subscription() = default;

    template <typename... Ts>
    Subscription(Event<Ts...>& event, const Callback<Ts...>& callback) {
        Start(event, callback);
    }
    // To the current engine's event of `key`.
    template <typename... Ts>
    Subscription(const EventKey<Ts...>& key, const Callback<Ts...>& callback) {
        Start(key.Get(), callback);
    }

    Subscription(Subscription&& other) noexcept
        : event_(std::exchange(other.event_, nullptr)), callback_(other.callback_), leave_(other.leave_) {}

    // Leaves its own event first, then takes over the other's.
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            event_ = std::exchange(other.event_, nullptr);
            callback_ = other.callback_;
            leave_ = other.leave_;
        }
        return *this;
    }

    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    ~Subscription() { Reset(); }

    // Leaves the event now (safe during one of its calls: the callback is then skipped); does nothing
    // the second time.
    void Reset() noexcept {
        if (IEvent* event = std::exchange(event_, nullptr)) leave_(*event, callback_);
    }

    bool Active() const { return event_ != nullptr; }

  private:
    template <std::size_t Capacity>
    friend class Subscriptions;

    // Subscribes a subscription that holds none (a list fills its free entries in place).
    template <typename... Ts>
    void Start(Event<Ts...>& event, const Callback<Ts...>& callback) {
        assert(!Active() && "a held subscription would be lost without leaving its event");
        event + callback;
        event_ = &event;
        callback_ = std::bit_cast<Stored>(callback);
        leave_ = &Leave<Ts...>;
    }

    // Every Callback<Ts...> is a target pointer and a thunk pointer, so one byte array holds any of them.
    using Stored = std::array<std::byte, sizeof(Callback<>)>;
    using Leaver = void (*)(IEvent& event, const Stored& callback);

    template <typename... Ts>
    static void Leave(IEvent& event, const Stored& callback) {
        static_assert(sizeof(Callback<Ts...>) == sizeof(Stored));
        static_cast<Event<Ts...>&>(event) - std::bit_cast<Callback<Ts...>>(callback);
    }

    IEvent* event_ = nullptr;  // null when not subscribed
    Stored callback_{};
    Leaver leave_ = nullptr;
};

}  // namespace Tessel
