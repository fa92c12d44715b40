// The camera's two authored poses, the game pose and the failure pose, and the moves between them:
// instant on every reset, animated when the ball breaks and when the player continues.
#pragma once

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "game/ball/camera_state.h"
#include "host/core/fields_fwd.h"
#include "host/core/handle.h"
#include "host/render/camera.h"

namespace Quarro {

class CameraMain : public Tessel::Core::Base {
  public:
    static constexpr int TargetFrameRate = 60;

    CameraState gameState;  // authored: while playing and on the start screen
    CameraState failState;  // authored: after the ball breaks

    // Stops any change under way and applies `state` at once.
    void ChangeStateInstantly(const CameraState& state);
    // Stops any change under way and moves, turns and zooms to `state` from where the camera stands.
    void ChangeState(const CameraState& state);

    void OnGamePreReset();
    void OnGameFailed();
    void OnContinue();

    static void Describe(host::Fields<CameraMain>& f);

  protected:
    void Awake() override;

  private:
    host::Handle<host::Camera> _camera;
    Tessel::Subscriptions<3> subscriptions_;
};

}  // namespace Quarro
