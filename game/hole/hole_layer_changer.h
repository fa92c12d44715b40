// The swallowing trigger at the hole: announces every collider that enters and hands obstacles over.
#pragma once

#include "host/core/component.h"

namespace Quarro {

class HoleLayerChanger : public host::Component {
  public:
    void OnTriggerEnter(host::Collider& other) override;
};

}  // namespace Quarro
