#include "host/core/handle.h"

namespace host {

// Never destroyed: trackables held by other statics (the component registry's samples) release their
// slots during exit, possibly after a destructible table would be gone.
SlotMap<void*, void, 1024>& HandleTable::Slots() {
    static auto* slots = new SlotMap<void*, void, 1024>();
    return *slots;
}

HandleTable::Id HandleTable::Register(void* target) {
    auto& slots = Slots();
    const Id id = slots.Insert();
    slots[id.index] = target;
    return id;
}

void HandleTable::Release(Id id) {
    Slots().Erase(id);
}

void* HandleTable::Resolve(Id id) {
    void* const* target = Slots().Find(id);
    return target ? *target : nullptr;
}

}  // namespace host
