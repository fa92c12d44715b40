#include "host/physics/internal/trigger_overlap.h"

#include <btBulletCollisionCommon.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <algorithm>
#include <cmath>

namespace host::physics_internal {
namespace {

bool SpheresOverlap(const btSphereShape& a, const btTransform& placeA, const btSphereShape& b,
                    const btTransform& placeB) {
    const btScalar reach = a.getRadius() + b.getRadius();
    return (placeA.getOrigin() - placeB.getOrigin()).length2() <= reach * reach;
}

// As Bullet's sphere-box algorithm: the box's core, the margin added to the sphere's radius.
bool SphereBoxOverlap(const btSphereShape& sphere, const btTransform& placeSphere, const btBoxShape& box,
                      const btTransform& placeBox) {
    const btVector3 centre = placeBox.invXform(placeSphere.getOrigin());
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    btVector3 closest = centre;
    closest.setMax(-half);
    closest.setMin(half);
    const btScalar reach = sphere.getRadius() + box.getMargin();
    return (centre - closest).length2() <= reach * reach;
}

// Separating axes of two boxes with their margins (Bullet's box-box algorithm sees sharp boxes too).
bool BoxesOverlap(const btBoxShape& a, const btTransform& placeA, const btBoxShape& b,
                  const btTransform& placeB) {
    const btVector3 ea = a.getHalfExtentsWithMargin();
    const btVector3 eb = b.getHalfExtentsWithMargin();
    const btMatrix3x3& ba = placeA.getBasis();
    const btMatrix3x3& bb = placeB.getBasis();
    // b's axes in a's frame, and the offset between the centres.
    const btMatrix3x3 r = ba.transposeTimes(bb);
    const btVector3 t = ba.transpose() * (placeB.getOrigin() - placeA.getOrigin());
    btMatrix3x3 absR;
    constexpr btScalar parallel = btScalar(1e-6);  // edges almost parallel give an axis of nearly zero length
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absR[i][j] = std::abs(r[i][j]) + parallel;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(t[i]) > ea[i] + eb.dot(absR[i])) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const btScalar dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(dist) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const btScalar rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const btScalar dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

// GJK as a yes-or-no test between the shapes' cores, stopped as soon as either answer is certain: a support
// plane that keeps the cores farther apart than their margins, or a point of their difference within the
// margins of the origin. Working out the distance itself takes many more rounds along a curved surface.
bool GjkOverlap(const btConvexShape& a, const btTransform& placeA, const btConvexShape& b,
                const btTransform& placeB) {
    constexpr int maxRounds = 64;
    const btScalar margin = a.getMarginNonVirtual() + b.getMarginNonVirtual();
    btVoronoiSimplexSolver simplex;
    simplex.reset();
    btVector3 v = placeA.getOrigin() - placeB.getOrigin();
    if (v.fuzzyZero()) v.setValue(1, 0, 0);
    for (int round = 0; round < maxRounds; ++round) {
        const btVector3 p = placeA(a.localGetSupportVertexWithoutMarginNonVirtual(-v * placeA.getBasis()));
        const btVector3 q = placeB(b.localGetSupportVertexWithoutMarginNonVirtual(v * placeB.getBasis()));
        const btVector3 w = p - q;
        const btScalar along = v.dot(w);
        if (along > 0 && along * along > margin * margin * v.length2()) return false;
        if (simplex.inSimplex(w)) break;  // no nearer point: the answer lies within rounding
        simplex.addVertex(w, p, q);
        if (!simplex.closest(v)) break;
        if (v.length2() <= margin * margin) return true;
    }
    // Undecided (degenerate shapes, or a touch within rounding): the full distance and penetration test.
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = placeB.getOrigin() - placeA.getOrigin();
    if (btGjkEpaSolver2::Distance(&a, placeA, &b, placeB, guess, result)) return result.distance <= margin;
    if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    return btGjkEpaSolver2::Penetration(&a, placeA, &b, placeB, guess, result);
}

// A shape of an object with where it is: the object's own, or one child of its compound.
template <typename Fn>
void ForEachConvex(const btCollisionObject& object, const btVector3& otherMin, const btVector3& otherMax,
                   Fn&& fn) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& place = object.getWorldTransform();
    if (shape->isConvex()) {
        fn(static_cast<const btConvexShape&>(*shape), place, -1);
        return;
    }
    if (!shape->isCompound()) return;
    const auto& compound = static_cast<const btCompoundShape&>(*shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCollisionShape* child = compound.getChildShape(i);
        if (!child->isConvex()) continue;
        const btTransform childPlace = place * compound.getChildTransform(i);
        btVector3 low, high;
        child->getAabb(childPlace, low, high);
        if (!TestAabbAgainstAabb2(low, high, otherMin, otherMax)) continue;
        fn(static_cast<const btConvexShape&>(*child), childPlace, i);
    }
}

}  // namespace

bool ConvexShapesOverlap(const btConvexShape& a, const btTransform& placeA, const btConvexShape& b,
                         const btTransform& placeB) {
    const int kindA = a.getShapeType();
    const int kindB = b.getShapeType();
    if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE)
        return SpheresOverlap(static_cast<const btSphereShape&>(a), placeA,
                              static_cast<const btSphereShape&>(b), placeB);
    if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
        return SphereBoxOverlap(static_cast<const btSphereShape&>(a), placeA,
                                static_cast<const btBoxShape&>(b), placeB);
    if (kindA == BOX_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE)
        return SphereBoxOverlap(static_cast<const btSphereShape&>(b), placeB,
                                static_cast<const btBoxShape&>(a), placeA);
    if (kindA == BOX_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
        return BoxesOverlap(static_cast<const btBoxShape&>(a), placeA, static_cast<const btBoxShape&>(b),
                            placeB);
    return GjkOverlap(a, placeA, b, placeB);
}

void AppendOverlaps(const btCollisionObject& a, const btCollisionObject& b, std::vector<ShapeOverlap>& out) {
    const btBroadphaseProxy* proxyA = a.getBroadphaseHandle();
    const btBroadphaseProxy* proxyB = b.getBroadphaseHandle();
    ForEachConvex(a, proxyB->m_aabbMin, proxyB->m_aabbMax,
                  [&](const btConvexShape& shapeA, const btTransform& placeA, int childA) {
                      ForEachConvex(b, proxyA->m_aabbMin, proxyA->m_aabbMax,
                                    [&](const btConvexShape& shapeB, const btTransform& placeB, int childB) {
                                        if (ConvexShapesOverlap(shapeA, placeA, shapeB, placeB))
                                            out.push_back({&a, childA, &b, childB});
                                    });
                  });
}

}  // namespace host::physics_internal
