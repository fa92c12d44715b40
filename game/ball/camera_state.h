// One authored camera pose: where the camera stands on its rig, how wide it sees, and how a change to
// this pose moves.
#pragma once

#include <string>

#include "host/core/fields_fwd.h"
#include "host/core/math.h"
#include "host/tween/ease_field.h"

namespace Quarro {

struct CameraState {
    host::Vec3 localPosition{0.0f};  // on the rig, world units
    host::Vec3 localRotation{0.0f};  // Euler angles in degrees, relative to the rig
    float fov = 60.0f;               // vertical, degrees
    float duration = 0.5f;           // seconds of an animated change to this pose
    host::Ease ease = host::Ease::Linear;

    static void Describe(host::Fields<CameraState>& f);
};

}  // namespace Quarro
