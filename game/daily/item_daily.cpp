/*
 * Switches one calendar cell between its looks by toggling two marker objects and, for a claimed
 * day, blanking the reward text. A reference that resolves to null is skipped, so the rest of the
 * cell still updates.
 */
#include "game/daily/item_daily.h"

#include "host/core/fields.h"
#include "host/ui/text_graphic.h"

namespace Quarro {

void ItemDaily::SetClaim(const std::string& txt) {
    if (host::GameObject* a = amount.Get()) {
        if (auto* text = a->GetComponentInChildren<host::TextGraphic>(true)) text->SetText(txt);
    }
}

void ItemDaily::SetMarkers(bool isCurrent, bool isClaimed) {
    if (host::GameObject* c = current.Get()) c->SetActive(isCurrent);
    if (host::GameObject* c = claimed.Get()) c->SetActive(isClaimed);
}

void ItemDaily::ActiveClaimed() {
    SetMarkers(false, true);
    SetClaim("");
}

void ItemDaily::ActiveCurrent() {
    // Leaves the text alone: a cell blanked by ActiveClaimed stays blank until SetClaim is called
    // again.
    SetMarkers(true, false);
}

void ItemDaily::ActiveNormal() {
    SetMarkers(false, false);
}

void ItemDaily::Describe(host::Fields<ItemDaily>& f) {
    f.Add("current", &ItemDaily::current)
        .Add("amount", &ItemDaily::amount)
        .Add("claimed", &ItemDaily::claimed);
}

}  // namespace Quarro
