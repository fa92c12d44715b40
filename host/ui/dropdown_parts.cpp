/*
 * Passes clicks on an open list back to its dropdown through a handle, and does nothing once that
 * dropdown is gone.
 */
#include "host/ui/dropdown_parts.h"

#include "host/core/fields.h"
#include "host/ui/dropdown.h"

namespace host {

DropdownItem::DropdownItem(Dropdown& owner, int index) : owner_(&owner), index_(index) {}

void DropdownItem::OnPointerClick(const PointerEventData&) {
    Dropdown* owner = owner_.Get();
    if (!owner) return;
    // Closed first, so value listeners already find the dropdown collapsed.
    owner->Hide();
    owner->SetValue(index_);
}

DropdownBlocker::DropdownBlocker(Dropdown& owner) : owner_(&owner) {}

void DropdownBlocker::OnPointerClick(const PointerEventData&) {
    if (Dropdown* owner = owner_.Get()) owner->Hide();
}

}  // namespace host
