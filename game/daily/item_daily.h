// One day cell of the daily reward calendar: claimed, current (claimed next) or normal.
#pragma once

#include <string>

#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/core/game_object.h"

namespace Quarro {

class ItemDaily : public host::Component {
  public:
    host::Handle<host::GameObject> current;  // authored: marker of the day claimed next
    host::Handle<host::GameObject> amount;   // authored: carries the text of the day's reward
    host::Handle<host::GameObject> claimed;  // authored: marker of a day already claimed

    host::GameObject* Current() const { return current.Get(); }
    host::GameObject* Amount() const { return amount.Get(); }
    host::GameObject* Claimed() const { return claimed.Get(); }

    void SetClaim(const std::string& txt);
    // Claimed: its marker on, the amount cleared.
    void ActiveClaimed();
    void ActiveCurrent();
    void ActiveNormal();

    static void Describe(host::Fields<ItemDaily>& f);

  private:
    void SetMarkers(bool isCurrent, bool isClaimed);
};

}  // namespace Quarro
