/*
 * Moves the hole by the player's input within a rectangle and spins it while the game is started.
 * Update does both each frame, but only the spin depends on the game state; GamePreReset puts the
 * hole back at its local origin.
 */
#include "game/hole/hole.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/game_manager.h"
#include "game/flow/input_manager.h"
#include "host/core/fields.h"
#include "host/core/time.h"

namespace Quarro {

void Hole::Describe(host::Fields<Hole>& f) {
    f.Add("rotationSpeed", &Hole::rotationSpeed).Add("center", &Hole::center).Add("extent", &Hole::extent);
}

using Tessel::Bind;
using Tessel::Events;

void Hole::Awake() {
    subscriptions_.Add(Events::GamePreReset, Bind<&Hole::OnGamePreReset>(this));
}

void Hole::Update() {
    UpdateRotation();
    UpdatePosition();
}

void Hole::UpdateRotation() {
    if (!SpinsNow()) return;
    auto& t = GetTransform();
    // Multiplying on the right turns the hole about its own Y axis; DeltaTime keeps the speed
    // independent of the frame rate.
    t.SetLocalRotation(t.LocalRotation() *
                       host::EulerToQuat({0.0f, rotationSpeed * host::Time::DeltaTime(), 0.0f}));
}

bool Hole::SpinsNow() {
    return GameManager::IsGameStarted();
}

float Hole::Clamp(float value, float mid, float half) {
    if (value > mid + half) return mid + half;
    if (value < mid - half) return mid - half;
    return value;
}

void Hole::UpdatePosition() {
    const host::Vec3 p = GetLocalPosition();
    const float x = Clamp(p.x + InputManager::GetHorizontal(), center.x, extent.x);
    // The y parts of center and extent bound z. Extent is a half size: with center 0 and extent 2,
    // 1.5 plus an input of 1 stops at 2.
    const float z = Clamp(p.z + InputManager::GetVertical(), center.y, extent.y);
    SetLocalPosition({x, p.y, z});
}

void Hole::OnGamePreReset() {
    SetLocalPosition(host::Vec3(0.0f));
}

}  // namespace Quarro
