// A small line that says, in the current language, that the game cannot save: while commits wait to be
// tried again, or for the whole run when no save file could be made. Empty while saving works.
#pragma once

#include <cstdint>
#include <string>

#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/store/key_value_store.h"

namespace Quarro {

class SaveNotice : public host::Component {
  public:
    static constexpr const char* RetryingKey = "Save/Retrying";
    static constexpr const char* NotKeptKey = "Save/NotKept";

    static void Describe(host::Fields<SaveNotice>&) {}

  protected:
    void OnEnable() override { Refresh(true); }
    void Update() override { Refresh(false); }

  private:
    void Refresh(bool always);

    host::SaveState shownState_ = host::SaveState::Saved;
    std::uint64_t shownVersion_ = 0;
};

}  // namespace Quarro
