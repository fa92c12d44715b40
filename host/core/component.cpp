/*
 * Forwards a component's requests to its object and engine, and keeps OnEnable and OnDisable
 * paired through running_.
 */
#include "host/core/component.h"

#include "host/core/engine.h"
#include "host/core/game_object.h"
#include "host/core/log.h"

namespace host {

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // With an inactive or still constructing object, only the flag changes and no step runs here.
    if (!object_ || !object_->ActiveInHierarchy() || object_->constructing_) return;
    if (enabled && !running_) {
        // Set before the hook, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        running_ = true;
        object_->GetEngine().Track(*this);
        Guarded("component", [&] { OnEnable(); });
    } else if (!enabled && running_) {
        running_ = false;
        object_->GetEngine().Untrack(*this);
        Guarded("component", [&] { OnDisable(); });
    }
}

void Component::Idle(std::uint8_t step) {
    // Bits add up: idle Update and OnGUI steps give 1 | 8 = 9.
    idle_ |= step;
    if (object_) object_->GetEngine().Track(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActiveAndEnabled()) return {};
    return object_->GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    object_->GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    object_->GetEngine().Routines().StopAll(*this);
}

}  // namespace host
