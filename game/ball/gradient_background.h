// Keeps the background surface (a unit square facing the camera) stretched over the whole view, at
// half the main camera's far clip distance, also while the field of view changes.
#pragma once

#include "host/core/component.h"
#include "host/core/handle.h"
#include "host/render/camera.h"

namespace Quarro {

class GradientBackground : public host::Component {
  public:
    // Half the far clip distance, as a fraction of it: in front of everything the road shows.
    static constexpr float DistanceFraction = 0.5f;
    static constexpr float DegreesToRadians = 0.017453292f;

    // Finds the scene's main camera and makes the background a child of it.
    void SetupCamera();
    host::Camera* AttachedCamera() const { return _camera.Get(); }

  protected:
    void Awake() override;
    void Update() override;
    // Tweens change the field of view after the per-frame steps; fitting again just before the frame
    // is drawn keeps the edges covered in the very frame the view widens.
    void OnGUI() override;

  private:
    void FitToView();

    host::Handle<host::Camera> _camera;
};

}  // namespace Quarro
