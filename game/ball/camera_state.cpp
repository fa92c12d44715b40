/*
 * Binds a camera pose to its authored fields and rejects values that make no usable view or move.
 */
#include "game/ball/camera_state.h"

#include "host/core/fields.h"

namespace Quarro {

void CameraState::Describe(host::Fields<CameraState>& f) {
    f.Add("localPosition", &CameraState::localPosition)
        .Add("localRotation", &CameraState::localRotation)
        .Add("fov", &CameraState::fov)
        .Add("duration", &CameraState::duration)
        .Add("ease", &CameraState::ease)
        .Check([](CameraState& s, host::LoadContext& ctx) {
            // Negating the whole range also catches NaN, which fails every comparison. Both ends
            // are excluded: 0 and 180 are refused.
            if (!(s.fov > 0.0f && s.fov < 180.0f)) {
                host::FieldScope scope(ctx, "fov");
                ctx.Fail("a field of view must lie between 0 and 180 degrees");
            }
            // Zero is allowed; NaN is refused here as well.
            if (!(s.duration >= 0.0f)) {
                host::FieldScope scope(ctx, "duration");
                ctx.Fail("a duration must not be negative");
            }
        });
}

}  // namespace Quarro
