/*
 * Carries the camera between its authored poses in answer to three game events. Both ways of
 * changing pose first kill the sequences under way, so an older move can't go on writing over the
 * newer one. Position and rotation are set on this object's own transform, while the field of view
 * needs the Camera found in Awake; without one, the first two still change.
 */
#include "game/ball/camera_main.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/core/time.h"
#include "host/render/camera.h"
#include "host/tween/tweens.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void CameraMain::Describe(host::Fields<CameraMain>& f) {
    f.Add("gameState", &CameraMain::gameState).Add("failState", &CameraMain::failState);
}

void CameraMain::Awake() {
    host::Time::SetTargetFrameRate(TargetFrameRate);
    _camera = Object().GetComponent<host::Camera>();
    if (!_camera) {
        host::Log::Error("camera", "CameraMain on \"" + Object().Name() +
                                       "\" has no Camera beside it; the field of view stays as it is");
    }
    subscriptions_.Add(Events::GamePreReset, Bind<&CameraMain::OnGamePreReset>(this));
    subscriptions_.Add(Events::GameFailed, Bind<&CameraMain::OnGameFailed>(this));
    subscriptions_.Add(Events::OnContinue, Bind<&CameraMain::OnContinue>(this));
}

void CameraMain::ChangeStateInstantly(const CameraState& state) {
    // Without this, a failure move still running at the reset would pull the camera off the pose
    // set below.
    KillSequences(false);
    SetLocalPosition(state.localPosition);
    SetLocalRotation(state.localRotation);
    if (host::Camera* camera = _camera.Get()) camera->SetFieldOfView(state.fov);
}

void CameraMain::ChangeState(const CameraState& state) {
    KillSequences(false);
    // Three sequences side by side; each tween reads its start value when it begins, so a change that
    // interrupts another carries on from wherever the camera stands.
    Sequence({MoveLocal(state.localPosition, state.duration).SetEase(state.ease)});
    // The tweens share one duration and one ease, so move, turn and zoom start and end together.
    Sequence({RotateLocal(state.localRotation, state.duration).SetEase(state.ease)});
    if (!_camera) return;
    // The zoom runs through a getter and a setter, both holding the camera by handle and testing
    // it on each call: if the camera is destroyed during the tween, the getter gives 0 and the
    // setter does nothing.
    const host::TweenHandle zoom =
        host::Tweens::Float([camera = _camera] { return camera ? camera->FieldOfView() : 0.0f; },
                            [camera = _camera](float fov) {
                                if (camera) camera->SetFieldOfView(fov);
                            },
                            state.fov, state.duration)
            .SetEase(state.ease)
            .SetTarget(_camera.Id());
    Sequence({zoom});
}

void CameraMain::OnGamePreReset() {
    ChangeStateInstantly(gameState);
}

void CameraMain::OnGameFailed() {
    ChangeState(failState);
}

void CameraMain::OnContinue() {
    ChangeState(gameState);
}

}  // namespace Quarro
