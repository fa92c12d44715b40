// Puts the physics components in the component registry, so that templates and scenes can author them.
#pragma once

namespace host {

// Rigidbody, BoxCollider, SphereCollider, CylinderCollider, ConvexHullCollider. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace host
