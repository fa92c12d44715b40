// The ball's clean-up trigger: returns every pooled obstacle tagged "Obstacle" that enters it.
#pragma once

#include "host/core/component.h"

class CleanerController : public host::Component {
  public:
    void OnTriggerEnter(host::Collider& other) override;
};
