#include "game/generation/rotatable_holder.h"

#include "game/generation/obstacles_holder.h"
#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/core/time.h"
#include "host/physics/rigidbody.h"

namespace Quarro {

void RotatableHolder::Describe(host::Fields<RotatableHolder>& f) {
    f.Add("rotationSpeed", &RotatableHolder::rotationSpeed);
}

void RotatableHolder::Awake() {
    if (auto* holder = Object().GetComponent<ObstaclesHolder>()) {
        // The group lives for one attempt and the holder on the same object dies with it.
        host::Handle<RotatableHolder> self(this);
        holder->onObstaclesSpawnFinished.Connect([self] {
            if (auto* h = self.Get()) h->OnObstaclesSpawnFinished();
        });
        holder->onObstacleSpawned.Connect([self](host::Transform& t) {
            if (auto* h = self.Get()) h->OnObstacleSpawned(t);
        });
        isReady = false;
        return;
    }
    turnsOwnBodies_ = true;
    MakeBodiesKinematic();
    isReady = true;
}

// Hand-placed obstacles make their own bodies dynamic when they are created, which is after their group:
// take them over again before the group first turns.
void RotatableHolder::Start() {
    if (turnsOwnBodies_) MakeBodiesKinematic();
}

void RotatableHolder::MakeBodiesKinematic() {
    for (host::Rigidbody* body : Object().GetComponentsInChildren<host::Rigidbody>(true))
        body->SetIsKinematic(true);
}

void RotatableHolder::OnObstacleSpawned(host::Transform& obstacle) {
    obstacle.SetParent(&GetTransform(), true);
    if (auto* body = obstacle.Object().GetComponent<host::Rigidbody>()) body->SetIsKinematic(true);
}

void RotatableHolder::OnObstaclesSpawnFinished() {
    isReady = true;
}

void RotatableHolder::Rotate() {
    if (!isReady) return;
    auto& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() *
                       host::EulerToQuat({0.0f, rotationSpeed * host::Time::DeltaTime(), 0.0f}));
}

}  // namespace Quarro
