// Generation-checked handles: a stale handle reports its target gone instead of touching freed memory.
#pragma once

#include <cstdint>

#include "host/core/slot_map.h"

namespace host {

// Process-wide table of live objects. A zero handle is null.
class HandleTable {
  public:
    using Id = SlotKey;

    static Id Register(void* target);
    static void Release(Id id);
    static void* Resolve(Id id);

  private:
    static SlotMap<void*, void, 1024>& Slots();
};

// Base of anything that hands out handles to itself (objects, components, materials).
class Trackable {
  public:
    Trackable() : id_(HandleTable::Register(this)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() { HandleTable::Release(id_); }

    HandleTable::Id HandleId() const { return id_; }

  private:
    HandleTable::Id id_;
};

// A weak reference to a Trackable of type T.
template <typename T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : id_(target ? static_cast<const Trackable*>(target)->HandleId() : HandleTable::Id{}) {}

    T* Get() const {
        void* p = HandleTable::Resolve(id_);
        return p ? static_cast<T*>(static_cast<Trackable*>(p)) : nullptr;
    }
    bool Alive() const { return Get() != nullptr; }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    HandleTable::Id Id() const { return id_; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

  private:
    HandleTable::Id id_{};
};

}  // namespace host
