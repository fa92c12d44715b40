// Carries the hole along +z a fixed distance ahead of the ball.
#pragma once

#include "framework/core/base.h"
#include "host/core/fields_fwd.h"

namespace Quarro {

class HoleHolder : public Tessel::Core::Base {
  public:
    float playerOffsetZ = 0.0f;  // authored

    static void Describe(host::Fields<HoleHolder>& f);

  protected:
    void Update() override;
};

}  // namespace Quarro
