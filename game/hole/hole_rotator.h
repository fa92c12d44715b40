// Spins a decoration of the hole about its own vertical axis.
#pragma once

#include "game/hole/hole.h"
#include "host/core/component.h"
#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/core/time.h"

namespace Quarro {

class HoleRotator : public host::Component {
  public:
    float rotationSpeed = 0.0f;  // degrees per second, authored

    static void Describe(host::Fields<HoleRotator>& f) {
        f.Add("rotationSpeed", &HoleRotator::rotationSpeed);
    }

  protected:
    void Update() override {
        if (!Hole::SpinsNow()) return;
        auto& t = GetTransform();
        t.SetLocalRotation(t.LocalRotation() *
                           host::EulerToQuat({0.0f, rotationSpeed * host::Time::DeltaTime(), 0.0f}));
    }
};

}  // namespace Quarro
