// The ball's clean-up trigger: clears every obstacle tagged "Obstacle" that enters it, pooled ones back
// to their pool, hand-placed ones destroyed (otherwise the ball, resuming inside one after a continue,
// would roll through it: the contact never starts again).
#pragma once

#include "host/core/component.h"

class CleanerController : public host::Component {
  public:
    void OnTriggerEnter(host::Collider& other) override;
};
