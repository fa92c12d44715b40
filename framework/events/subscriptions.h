// The subscriptions one owner holds, left together when it clears them or goes away.
#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "framework/events/callback.h"
#include "framework/events/event.h"
#include "framework/events/event_key.h"
#include "framework/events/subscription.h"

namespace Tessel {

// A component lists its events once where it subscribes:
//   subscriptions_.Add(Events::GameStart, Bind<&Game::Show>(this));
// and calls Clear() where the subscriptions end before the owner does (OnDisable for enable-to-disable,
// a pool's return). Whatever is still held when the owner is destroyed is left then, so subscriptions for
// a component's whole life need no clean-up step, and no event keeps a callback into a destroyed object.
// The first `InPlace` subscriptions live in the object; more grow a list beside it, which keeps its room
// when cleared, so subscribing again allocates nothing.
template <std::size_t InPlace>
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

    // Subscribes at once, after the ones held already.
    template <typename... Ts>
    void Add(Event<Ts...>& event, const Callback<Ts...>& callback) {
        if (count_ < InPlace) {
            inPlace_[count_].Start(event, callback);
        } else {
            more_.emplace_back();
            more_.back().Start(event, callback);
        }
        ++count_;
    }
    // The current engine's event of `key`.
    template <typename... Ts>
    void Add(const EventKey<Ts...>& key, const Callback<Ts...>& callback) {
        Add(key.Get(), callback);
    }

    // Leaves every held event, oldest subscription first; safe during a call of one of them.
    void Clear() noexcept {
        for (std::size_t i = 0; i < count_ && i < InPlace; ++i) inPlace_[i].Reset();
        for (Subscription& s : more_) s.Reset();
        more_.clear();
        count_ = 0;
    }

    std::size_t Size() const { return count_; }

  private:
    void TakeOver(Subscriptions& other) noexcept {
        for (std::size_t i = 0; i < other.count_ && i < InPlace; ++i)
            inPlace_[i] = std::move(other.inPlace_[i]);
        more_ = std::move(other.more_);
        other.more_.clear();
        count_ = std::exchange(other.count_, 0);
    }

    std::array<Subscription, InPlace> inPlace_{};
    std::vector<Subscription> more_;
    std::size_t count_ = 0;
};

}  // namespace Tessel
