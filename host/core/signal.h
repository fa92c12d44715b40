// A small multicast callback list for host-level notifications (scene loaded, focus, pause).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace host {

template <typename... Args>
class Signal {
  public:
    using Id = std::uint32_t;

    Id Connect(std::function<void(Args...)> fn) {
        slots_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void Disconnect(Id id) {
        for (auto& s : slots_) {
            if (s.id == id) s.fn = nullptr;
        }
    }
    // Listeners connected during Emit run from the next Emit on.
    void Emit(Args... args) {
        const std::size_t n = slots_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (slots_[i].fn) {
                auto fn = slots_[i].fn;
                fn(args...);
            }
        }
        std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
    }
    std::size_t Size() const { return slots_.size(); }

  private:
    struct Slot {
        Id id;
        std::function<void(Args...)> fn;
    };
    std::vector<Slot> slots_;
    Id lastId_ = 0;
};

}  // namespace host
