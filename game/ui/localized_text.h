// A static label: shows the text of its key in the current language, and again after every change of
// language.
#pragma once

#include <cstdint>
#include <string>

#include "host/core/component.h"
#include "host/core/fields_fwd.h"

namespace Quarro {

class LocalizedText : public host::Component {
  public:
    std::string key;  // authored

    static void Describe(host::Fields<LocalizedText>& f);

  protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    void Refresh();

    std::uint64_t shownVersion_ = 0;
    bool shown_ = false;
};

}  // namespace Quarro
