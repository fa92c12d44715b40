// Pulls every rigid body inside its trigger toward its centre with a fixed impulse per physics step.
#pragma once

#include "host/core/component.h"
#include "host/core/fields_fwd.h"

namespace Quarro {

class Magnet : public host::Component {
  public:
    float magnetForce = 1.0f;  // authored

    void OnTriggerStay(host::Collider& other) override;

    static void Describe(host::Fields<Magnet>& f);
};

}  // namespace Quarro
