// Keeps the background surface (a unit square facing the camera) stretched over the whole view, at
// half the main camera's far clip distance, also while the field of view changes. The clouds under it
// keep their place in the view and drift sideways slowly as the ball travels, never by time alone, so
// that a still scene stays still.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/handle.h"
#include "host/core/math.h"
#include "host/render/camera.h"

namespace Quarro {

class GradientBackground : public host::Component {
  public:
    // Half the far clip distance, as a fraction of it: in front of everything the road shows.
    static constexpr float DistanceFraction = 0.5f;
    static constexpr float DegreesToRadians = 0.017453292f;
    // Clouds stand this far in front of the sky, in world units: clear of it in the depth test.
    static constexpr float CloudLift = 1.0f;

    // Authored, optional: children of the background; each one's local position is where it stands as
    // a fraction of the view (x and y from −0.5 to 0.5) and its local x scale its width as one.
    std::vector<host::Handle<host::GameObject>> clouds;
    float cloudAspect = 2.0f;   // width to height of the cloud picture
    float cloudDrift = 0.004f;  // view widths a cloud moves sideways per unit the ball travels

    // Finds the scene's main camera and makes the background a child of it.
    void SetupCamera();
    host::Camera* AttachedCamera() const { return _camera.Get(); }

    // Where a cloud that starts at `x` (a fraction of the view) stands after the ball travelled `z`:
    // moved by the drift and wrapped round within the span a cloud can be seen in.
    float CloudX(float x, float z) const;

    static void Describe(host::Fields<GradientBackground>& f);

  protected:
    void Awake() override;
    void Update() override;
    // Tweens change the field of view after the per-frame steps; fitting again just before the frame
    // is drawn keeps the edges covered in the very frame the view widens.
    void OnGUI() override;

  private:
    void FitToView();
    void PlaceClouds(float aspect);

    host::Handle<host::Camera> _camera;
    std::vector<host::Vec3> cloudHomes_;  // each cloud's authored place and width
};

}  // namespace Quarro
