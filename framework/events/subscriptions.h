// The subscriptions one owner holds, in place, left together when it clears them or goes away.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/events/callback.h"
#include "framework/events/event.h"
#include "framework/events/subscription.h"

namespace Tessel {

// A component lists its events once where it subscribes:
//   subscriptions_.Add(Events::GameStart, Bind<&Game::Show>(this));
// and calls Clear() where the subscriptions end before the owner does (OnDisable for enable-to-disable,
// a pool's return). Whatever is still held when the owner is destroyed is left then, so subscriptions for
// a component's whole life need no clean-up step, and no event keeps a callback into a destroyed object. Room
// for `Capacity` subscriptions is part of the object: adding and clearing never allocate.
template <std::size_t Capacity>
class Subscriptions {
  public:
    Subscriptions() = default;

    Subscriptions(Subscriptions&& other) noexcept { TakeOver(other); }
    Subscriptions& operator=(Subscriptions&& other) noexcept {
        if (this != &other) {
            Clear();
            TakeOver(other);
        }
        return *this;
    }
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    ~Subscriptions() { Clear(); }

    // Subscribes at once, after the ones held already. Beyond the capacity it fails and subscribes nothing.
    template <typename... Ts>
    void Add(Event<Ts...>& event, const Callback<Ts...>& callback) {
        if (count_ == Capacity) {
            throw std::length_error("Subscriptions: no room to subscribe to " + std::string(event.name) +
                                    ", all " + std::to_string(Capacity) + " are held; raise the capacity");
        }
        entries_[count_].Start(event, callback);
        ++count_;
    }

    // Leaves every held event, oldest subscription first; safe during a call of one of them.
    void Clear() noexcept {
        for (std::size_t i = 0; i < count_; ++i) entries_[i].Reset();
        count_ = 0;
    }

    std::size_t Size() const { return count_; }

  private:
    void TakeOver(Subscriptions& other) noexcept {
        for (std::size_t i = 0; i < other.count_; ++i) entries_[i] = std::move(other.entries_[i]);
        count_ = std::exchange(other.count_, 0);
    }

    std::array<Subscription, Capacity> entries_{};
    std::size_t count_ = 0;
};

}  // namespace Tessel
