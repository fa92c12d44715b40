#include "host/core/handle.h"

namespace host {

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}

std::vector<std::uint32_t>& HandleTable::FreeList() {
    static std::vector<std::uint32_t> free;
    return free;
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
