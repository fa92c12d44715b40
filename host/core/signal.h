// A small multicast callback list for host-level notifications (scene loaded, focus, pause).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "host/core/recycled_storage.h"

namespace host {

template <typename... Args>
class Signal {
  public:
    using Id = std::uint32_t;

    Id Connect(std::function<void(Args...)> fn) {
        slots_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    // A listener removed while an Emit runs is emptied in place and skipped; the list is compacted
    // when the outermost Emit ends, so nested emits never shift the positions under an outer walk.
    void Disconnect(Id id) {
        for (auto& s : slots_) {
            if (s.id == id) s.fn = nullptr;
        }
        if (emitDepth_ == 0) Compact();
    }
    // Listeners run oldest first, each at most once per Emit; listeners connected during an Emit
    // run from the next Emit on. Emits nest freely.
    void Emit(Args... args) {
        const EmitScope scope(*this);
        const std::size_t n = slots_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (slots_[i].fn) {
                auto fn = slots_[i].fn;  // the listener may disconnect itself while it runs
                fn(args...);
            }
        }
    }
    std::size_t Size() const { return slots_.size(); }

  private:
    struct Slot {
        Id id;
        std::function<void(Args...)> fn;
    };
    class EmitScope {
      public:
        explicit EmitScope(Signal& signal) : signal_(signal) { ++signal_.emitDepth_; }
        EmitScope(const EmitScope&) = delete;
        EmitScope& operator=(const EmitScope&) = delete;
        ~EmitScope() {
            if (--signal_.emitDepth_ == 0) signal_.Compact();
        }

      private:
        Signal& signal_;
    };
    void Compact() {
        std::erase_if(slots_, [](const Slot& s) { return !s.fn; });
    }

    RecycledVector<Slot> slots_;
    Id lastId_ = 0;
    int emitDepth_ = 0;
};

}  // namespace host
