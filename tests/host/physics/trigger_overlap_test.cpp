// The yes-or-no overlap test of trigger pairs against the full distance between the shapes (Bullet's GJK
// and EPA, margins included): for every pair of shape kinds the colliders make, at random placements, both
// must agree wherever that distance is clear of zero.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <memory>
#include <random>
#include <string>

#include "host/physics/internal/trigger_overlap.h"

namespace {

using host::physics_internal::ConvexShapesOverlap;

enum class Kind { Box, Sphere, Cylinder, Hull };

std::unique_ptr<btConvexShape> Make(Kind kind) {
    switch (kind) {
        case Kind::Box:
            return std::make_unique<btBoxShape>(btVector3(0.45f, 0.3f, 0.6f));
        case Kind::Sphere:
            return std::make_unique<btSphereShape>(0.42f);
        case Kind::Cylinder: {
            auto cylinder = std::make_unique<btCylinderShape>(btVector3(1.6f, 0.5f, 1.6f));
            cylinder->setMargin(0.02f);
            return cylinder;
        }
        case Kind::Hull: {
            // A prism, as the obstacle kinds make them (margin outside the points).
            auto hull = std::make_unique<btConvexHullShape>();
            for (float z : {-0.5f, 0.5f}) {
                hull->addPoint(btVector3(-0.5f, -0.5f, z), false);
                hull->addPoint(btVector3(0.5f, -0.5f, z), false);
                hull->addPoint(btVector3(0.0f, 0.5f, z), false);
            }
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            return hull;
        }
    }
    return nullptr;
}

// The distance between the shapes with their margins, negative where they overlap.
btScalar Distance(const btConvexShape& a, const btTransform& placeA, const btConvexShape& b,
                  const btTransform& placeB) {
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = placeB.getOrigin() - placeA.getOrigin();
    if (btGjkEpaSolver2::Distance(&a, placeA, &b, placeB, guess, result))
        return result.distance - a.getMargin() - b.getMargin();
    btGjkEpaSolver2::Penetration(&a, placeA, &b, placeB, guess, result);
    return std::min(result.distance, btScalar(-1e-3));
}

std::string Name(Kind kind) {
    static const char* const names[] = {"Box", "Sphere", "Cylinder", "Hull"};
    return names[static_cast<int>(kind)];
}

struct PairCase {
    Kind a;
    Kind b;
};

class ShapesOverlap : public ::testing::TestWithParam<PairCase> {};

TEST_P(ShapesOverlap, AgreesWithTheDistanceBetweenTheShapesWhereverItIsClear) {
    const auto shapeA = Make(GetParam().a);
    const auto shapeB = Make(GetParam().b);
    btVector3 centre;
    btScalar radiusA, radiusB;
    shapeA->getBoundingSphere(centre, radiusA);
    shapeB->getBoundingSphere(centre, radiusB);
    const float reach = 0.8f * (radiusA + radiusB);

    std::mt19937 random(29);
    std::uniform_real_distribution<float> offset(-reach, reach), angle(-3.2f, 3.2f);
    int touching = 0, apart = 0;
    for (int i = 0; i < 3000; ++i) {
        const btTransform placeA(btQuaternion(angle(random), angle(random), angle(random)),
                                 btVector3(offset(random), offset(random), offset(random)) * 0.1f);
        const btTransform placeB(btQuaternion(angle(random), angle(random), angle(random)),
                                 btVector3(offset(random), offset(random), offset(random)));
        const bool overlap = ConvexShapesOverlap(*shapeA, placeA, *shapeB, placeB);
        const btScalar distance = Distance(*shapeA, placeA, *shapeB, placeB);
        if (std::abs(distance) < 1e-3f) continue;  // within the distance's own accuracy
        EXPECT_EQ(overlap, distance < 0) << "placement " << i << ", distance " << distance;
        EXPECT_EQ(overlap, ConvexShapesOverlap(*shapeB, placeB, *shapeA, placeA))
            << "either order, placement " << i;
        (overlap ? touching : apart) += 1;
    }
    EXPECT_GT(touching, 300) << "the placements must try both answers";
    EXPECT_GT(apart, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShapesOverlap,
    ::testing::Values(PairCase{Kind::Sphere, Kind::Sphere}, PairCase{Kind::Sphere, Kind::Box},
                      PairCase{Kind::Cylinder, Kind::Box}, PairCase{Kind::Cylinder, Kind::Cylinder},
                      PairCase{Kind::Cylinder, Kind::Hull}, PairCase{Kind::Sphere, Kind::Hull},
                      PairCase{Kind::Box, Kind::Hull}),
    [](const auto& info) { return Name(info.param.a) + Name(info.param.b); });

// Two boxes meet as sharp boxes, as Bullet's box-box algorithm has them (elsewhere a box is its core with
// the margin around it, rounded at the edges).
TEST(BoxesOverlap, SharpEdgesCountAndAnAxisAcrossTwoEdgesSeparates) {
    const btBoxShape a(btVector3(1, 1, 1)), b(btVector3(1, 1, 1));
    const btScalar root2 = std::sqrt(btScalar(2));
    const btQuaternion aboutZ(btVector3(0, 0, 1), SIMD_PI / 4), aboutX(btVector3(1, 0, 0), SIMD_PI / 4);
    struct Case {
        const char* what;
        btQuaternion turnA, turnB;
        btScalar height;  // of b's centre over a's
        bool touch;
    };
    const Case cases[] = {
        {"faces 1 mm apart", btQuaternion::getIdentity(), btQuaternion::getIdentity(), 2.001f, false},
        {"faces 1 mm into each other", btQuaternion::getIdentity(), btQuaternion::getIdentity(), 1.999f,
         true},
        // b's lower edge 5 mm into a's top face: a box rounded by its 4 cm margin would still be 1.2 cm off.
        {"an edge into a face", btQuaternion::getIdentity(), aboutZ, 1 + root2 - 0.005f, true},
        {"an edge just over a face", btQuaternion::getIdentity(), aboutZ, 1 + root2 + 0.002f, false},
        // Crossed edges 2 mm apart: no face of either box separates them, only the axis across both edges.
        {"crossed edges apart", aboutZ, aboutX, 2 * root2 + 0.002f, false},
        {"crossed edges touching", aboutZ, aboutX, 2 * root2 - 0.002f, true},
    };
    for (const Case& c : cases) {
        const btTransform placeA(c.turnA, btVector3(0, 0, 0)), placeB(c.turnB, btVector3(0, c.height, 0));
        EXPECT_EQ(ConvexShapesOverlap(a, placeA, b, placeB), c.touch) << c.what;
        EXPECT_EQ(ConvexShapesOverlap(b, placeB, a, placeA), c.touch) << c.what << ", other order";
    }
}

}  // namespace
