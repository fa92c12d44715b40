// Whether two shapes overlap: all a trigger needs of a pair (private to host/physics). Bullet's contact
// algorithms make a manifold instead, and for a convex shape deep inside another (an obstacle within the
// hole's magnet) they work out the penetration depth (EPA) at every step, which cost more than the rest
// of a step together.
//
// Shapes touch as Bullet's contacts count it: with their collision margins. Spheres and boxes are tested
// exactly, as Bullet's own sphere and box algorithms see them; other convex pairs by GJK between the
// shapes' cores, stopped at the first certain answer.
#pragma once

#include <vector>

class btCollisionObject;
class btConvexShape;
class btTransform;

namespace host::physics_internal {

// Two objects' shapes that overlap: a compound's child by index, -1 for an object's lone shape.
struct ShapeOverlap {
    const btCollisionObject* a;
    int childA;
    const btCollisionObject* b;
    int childB;
};

bool ConvexShapesOverlap(const btConvexShape& a, const btTransform& placeA, const btConvexShape& b,
                         const btTransform& placeB);

// Appends each overlapping pair of the objects' shapes. Shapes that are neither convex nor a compound of
// convex ones are not looked at (no collider makes them).
void AppendOverlaps(const btCollisionObject& a, const btCollisionObject& b, std::vector<ShapeOverlap>& out);

}  // namespace host::physics_internal
