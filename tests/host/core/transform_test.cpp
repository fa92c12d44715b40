/*
 * Checks transforms with small hand-computed placements: how position, rotation and scale pass
 * from parent to child, what a change of parent preserves, and how siblings are ordered. Rotations
 * are tested apart from the hierarchy, by converting Euler angles to a quaternion and back.
 */
#include <gtest/gtest.h>

#include "host/core/engine.h"

namespace {

using host::Vec3;

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, WorldPlacementComposesThroughParents) {
    host::Engine engine;
    auto& parent = engine.CreateObject("p").GetTransform();
    auto& child = engine.CreateObject("c", &parent).GetTransform();
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(Vec3(2.0f));
    // The parent scales this offset to (0, 0, 2), turns it to (2, 0, 0) and then adds its own
    // position, giving (3, 0, 0).
    child.SetLocalPosition({0, 0, 1});
    // +z turned by 90° about y points to +x in the left-handed world.
    ExpectNear(child.Position(), {3, 0, 0});
    ExpectNear(child.LossyScale(), Vec3(2.0f));
    // This is the parent's own world position, so the inverse calculation must give a local
    // position of zero.
    child.SetPosition({1, 0, 0});
    ExpectNear(child.LocalPosition(), {0, 0, 0});
}

TEST(TransformTest, ReparentingKeepsWorldOrLocal) {
    host::Engine engine;
    auto& a = engine.CreateObject("a").GetTransform();
    auto& b = engine.CreateObject("b").GetTransform();
    auto& c = engine.CreateObject("c").GetTransform();
    a.SetPosition({5, 0, 0});
    c.SetPosition({1, 2, 3});
    // With true the world position is kept and the local one is worked out anew: (1, 2, 3) less
    // the parent's (5, 0, 0) is (-4, 2, 3).
    c.SetParent(&a, true);
    ExpectNear(c.Position(), {1, 2, 3});
    ExpectNear(c.LocalPosition(), {-4, 2, 3});
    // With false the local position is kept. The new parent sits at the origin, so that same value
    // becomes the world position.
    c.SetParent(&b, false);
    ExpectNear(c.Position(), {-4, 2, 3});
}

TEST(TransformTest, SiblingOrder) {
    host::Engine engine;
    auto& p = engine.CreateObject("p").GetTransform();
    auto& a = engine.CreateObject("a", &p).GetTransform();
    auto& b = engine.CreateObject("b", &p).GetTransform();
    auto& c = engine.CreateObject("c", &p).GetTransform();
    // The order is now c, a, b, which puts a at index 1.
    c.SetSiblingIndex(0);
    EXPECT_EQ(p.Child(0), &c);
    EXPECT_EQ(a.SiblingIndex(), 1);
    // An index past the end means the last place, so the order becomes c, b, a.
    a.SetSiblingIndex(99);
    EXPECT_EQ(p.Child(2), &a);
    EXPECT_EQ(b.SiblingIndex(), 1);
}

struct EulerCase {
    Vec3 euler;
};
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, QuaternionAndBack) {
    const Vec3 e = GetParam().euler;
    const host::Quat q = host::EulerToQuat(e);
    const host::Quat back = host::EulerToQuat(host::QuatToEuler(q));
    // Compares rotations, not angles, because different angles can describe the same turn, as 300
    // and -60 degrees do. A quaternion and its negative are also the same rotation, hence the
    // absolute value. At 90 degrees about x, y and z turn about one axis and cannot be told apart,
    // which rules out comparing angles there.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{30, 0, 0}},
                                           EulerCase{{10, 20, 30}}, EulerCase{{300, 45, 170}},
                                           EulerCase{{90, 30, 0}}, EulerCase{{0, 270, 0}}));

TEST(TransformTest, EulerOrderIsZThenXThenY) {
    // Applying z first: a z roll does not change where +z forward points, y then turns it.
    const host::Quat q = host::EulerToQuat({0, 90, 45});
    // With y applied first, the z roll would carry the vector on to about (0.71, 0.71, 0).
    ExpectNear(q * Vec3(0, 0, 1), {1, 0, 0});
    const Vec3 e = host::QuatToEuler(host::EulerToQuat({30, 40, 50}));
    ExpectNear(e, {30, 40, 50});
}

}  // namespace
