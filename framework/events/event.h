// A named synchronous event: subscribers run at once, newest first, before Call returns.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/events/callback.h"
#include "framework/events/i_event.h"
#include "framework/events/subscriber_index.h"
#include "framework/events/trace_payload.h"

namespace Tessel {

// Event<> has no payload; Event<int>, Event<T1, T2>, Event<T1, T2, T3> pass their values to every
// subscriber of one call.
//
// Removal: a removed callback's slot is emptied in place and skipped; the list never shrinks while a
// call of this event is running (at any nesting depth). The empty slots are erased when the outermost
// call ends, normally or by a failure, and outside calls once they are as many as the others. So a call runs
// exactly the callbacks that were subscribed when it began and are still subscribed when their turn comes,
// each once, newest first; callbacks added during the call land past its starting point and wait for the next
// call.
template <typename... Ts>
class Event final : public IEvent {
  public:
    using Callback = Tessel::Callback<Ts...>;

    template <std::size_t N>
    constexpr explicit Event(const char (&entryName)[N]) : IEvent(entryName) {}
    explicit Event(std::string_view entryName) : IEvent(entryName) {}

    // Subscribe. A duplicate is reported and still added: it then runs once per copy.
    Event& operator+(const Callback& callback) {
        assert(callback && "subscribe a bound callback (Callback::Of or Bind), not an empty one");
        if (!callback) return *this;
        const auto slot = static_cast<std::uint32_t>(subscribers_.size());
        if (auto* entry = index_.Find(callback)) {
            ThrowSubscribeException();
            ++entry->count;
        } else {
            index_.Insert(callback, slot);
        }
        subscribers_.push_back(callback);
        return *this;
    }

    // Unsubscribe the oldest equal callback; one that is not subscribed is ignored.
    Event& operator-(const Callback& callback) {
        if (!callback) return *this;
        auto* entry = index_.Find(callback);
        if (!entry) return *this;
        const std::uint32_t slot = entry->oldest;
        subscribers_[slot] = Callback();
        ++emptySlots_;
        if (--entry->count == 0) {
            index_.Erase(*entry);
        } else {
            // A duplicate: its next copy becomes the oldest.
            const auto next = std::find(subscribers_.begin() + slot + 1, subscribers_.end(), callback);
            entry->oldest = static_cast<std::uint32_t>(next - subscribers_.begin());
        }
        if (callDepth_ == 0 && emptySlots_ * 2 >= subscribers_.size()) EraseEmptySlots();
        return *this;
    }

    Event& operator+=(const Callback& callback) { return *this + callback; }
    Event& operator-=(const Callback& callback) { return *this - callback; }

    // Runs the subscribers, newest first. A failing subscriber ends the call and its failure passes
    // to the caller; the older subscribers do not run.
    void Call(const Ts&... payload) {
        if (traceSink_ != nullptr) [[unlikely]]
            ReportCall(payload...);
        std::size_t index = subscribers_.size();
        if (index == 0) return;
        const CallScope scope(*this);
        while (index-- > 0) {
            // A copy, since the callback may subscribe others and move the list's storage.
            const Callback callback = subscribers_[index];
            if (callback) callback(payload...);
        }
    }

    std::size_t SubscriberCount() const override { return subscribers_.size() - emptySlots_; }
    std::size_t BoundSubscriberCount() const override {
        return static_cast<std::size_t>(std::count_if(subscribers_.begin(), subscribers_.end(),
                                                      [](const Callback& c) { return c.HasTarget(); }));
    }

  private:
    // Tracks nesting so that only the outermost call compacts the list.
    class CallScope {
      public:
        explicit CallScope(Event& event) : event_(event) { ++event_.callDepth_; }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;
        ~CallScope() {
            if (--event_.callDepth_ == 0 && event_.emptySlots_ > 0) event_.EraseEmptySlots();
        }

      private:
        Event& event_;
    };

    // Closes the gaps and tells the index where the oldest copy of each subscriber now stands.
    void EraseEmptySlots() {
        std::erase_if(subscribers_, [](const Callback& c) { return !c; });
        emptySlots_ = 0;
        for (std::size_t i = subscribers_.size(); i-- > 0;)
            index_.Find(subscribers_[i])->oldest = static_cast<std::uint32_t>(i);
    }

    void ReportCall(const Ts&... payload) const {
        TracePayload text;
        (text.Append(payload), ...);
        traceSink_(*this, text.View());
    }

    // Oldest first; emptied slots are skipped.
    std::vector<Callback> subscribers_;
    detail::SubscriberIndex<Callback> index_;
    std::size_t emptySlots_ = 0;
    int callDepth_ = 0;
};

}  // namespace Tessel
