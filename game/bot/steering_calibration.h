// How far the hole moves per pixel of drag, learnt the way a player learns it: by dragging and
// watching the hole. Each axis is learnt on its own, sign included.
#pragma once

#include "host/core/math.h"

namespace Quarro {

class SteeringCalibration {
  public:
    static constexpr float ProbePixels = 12.0f;
    static constexpr float MinimumPixels = 3.0f;  // shorter drags say too little about the scale

    bool Known() const { return known_[0] && known_[1]; }
    // World units per pixel on each axis (x across, y along the road); valid once Known().
    host::Vec2 UnitsPerPixel() const { return unitsPerPixel_; }

    // A drag worth sending while an axis is still unknown: toward the middle of the rectangle.
    host::Vec2 Probe(host::Vec2 local, host::Vec2 boundsMin, host::Vec2 boundsMax) const;

    // The hole went from `before` to `after` (rectangle space) in a frame that sent `pixels`. Moves cut
    // short by the rectangle's border are not learnt from.
    void Observe(host::Vec2 pixels, host::Vec2 before, host::Vec2 after, host::Vec2 boundsMin,
                 host::Vec2 boundsMax);

  private:
    host::Vec2 unitsPerPixel_{0.0f};
    bool known_[2] = {false, false};
};

}  // namespace Quarro
