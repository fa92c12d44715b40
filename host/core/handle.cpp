#include "host/core/handle.h"

namespace host {

// Never destroyed: trackables held by other statics (the component registry's samples) release their
// slots during exit, possibly after a destructible table would be gone.
std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static auto* slots = new std::vector<Slot>(1);
    return *slots;
}

std::vector<std::uint32_t>& HandleTable::FreeList() {
    static auto* free = new std::vector<std::uint32_t>();
    return *free;
}

HandleTable::Id HandleTable::Register(void* target) {
    auto& slots = Slots();
    auto& free = FreeList();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].target = target;
    return {index, slots[index].generation};
}

void HandleTable::Release(Id id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    slots[id.index].target = nullptr;
    ++slots[id.index].generation;
    FreeList().push_back(id.index);
}

void* HandleTable::Resolve(Id id) {
    const auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.target : nullptr;
}

}  // namespace host
