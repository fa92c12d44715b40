/*
 * Ties each physics component type to the string it is registered under; data that authors a
 * component uses that string, so changing one here means changing the templates and scenes that
 * name it.
 */
#include "host/physics/register_physics.h"

#include "host/core/registry.h"
#include "host/physics/box_collider.h"
#include "host/physics/convex_hull_collider.h"
#include "host/physics/cylinder_collider.h"
#include "host/physics/rigidbody.h"
#include "host/physics/sphere_collider.h"

namespace host {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CylinderCollider>("CylinderCollider");
    ComponentRegistry::Register<ConvexHullCollider>("ConvexHullCollider");
}

}  // namespace host
