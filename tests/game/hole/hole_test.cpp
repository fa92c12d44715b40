// The hole: following the ball, steering within its rectangle (upper bound first), spinning, resetting,
// and telling the road's materials where it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/ball/player.h"
#include "game/flow/game_manager.h"
#include "game/flow/steering_sample.h"
#include "game/flow/world_fixture.h"
#include "game/hole/hole.h"
#include "game/hole/hole_holder.h"
#include "game/hole/hole_material_updater.h"
#include "game/hole/hole_rotator.h"
#include "host/render/material.h"

namespace gametest {
namespace {

using host::Vec2;
using host::Vec3;
using Quarro::Hole;
using Quarro::InputManager;

// Degrees between a transform's local rotation and a turn of `y` degrees about its vertical axis.
float OffBy(const host::Transform& t, float y) {
    // The dot product of two unit quaternions is the cosine of half the angle between them. A
    // quaternion and its negative are the same rotation, hence the absolute value.
    const float d = std::abs(glm::dot(t.LocalRotation(), host::EulerToQuat({0, y, 0})));
    // Rounding can lift the dot product just above 1, where acos gives NaN, so it is capped first.
    return glm::degrees(2.0f * std::acos(std::min(d, 1.0f)));
}

// In each Vec2 the second component runs along z, not y.
struct ClampCase {
    const char* name;
    Vec2 center, extent;
    Vec2 start;  // local x, z
    Vec2 steer;  // horizontal, vertical
    Vec2 expected;
};

class HoleSteering : public WorldTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(HoleSteering, AddsTheSteeringAndClampsUpperBoundFirst) {
    const ClampCase& c = GetParam();
    Hole& hole = Spawn<Hole>("Hole", [&](Hole& h) {
        h.center = c.center;
        h.extent = c.extent;
    });
    // The height of 0.3 is there to show that steering and clamping leave y alone.
    hole.SetLocalPosition({c.start.x, 0.3f, c.start.y});
    // The sample carries the current frame number because UpdatePosition is called directly below,
    // with no frame run in between.
    engine->State<Quarro::SteeringSample>().Set(host::Time::FrameCount(), c.steer.x, c.steer.y);
    hole.UpdatePosition();
    EXPECT_FLOAT_EQ(hole.GetLocalPositionX(), c.expected.x);
    EXPECT_FLOAT_EQ(hole.GetLocalPositionY(), 0.3f);
    EXPECT_FLOAT_EQ(hole.GetLocalPositionZ(), c.expected.y);
}

// OffCentre allows x from -1 to 3 and z from -1 to 5, so steering by (10, -10) ends at (3, -1).
// With a negative extent the bounds cross: 0 exceeds the upper bound -2 and becomes -2, without
// then being raised to the lower bound 2. Starting exactly at -2 does not exceed it, so the lower
// bound applies and gives 2.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, HoleSteering,
    ::testing::Values(
        ClampCase{"Inside", {0, 0}, {2, 3}, {1, 0}, {0.5f, -1}, {1.5f, -1}},
        ClampCase{"PastTheRight", {0, 0}, {2, 3}, {1, 0}, {5, 0}, {2, 0}},
        ClampCase{"PastTheLeft", {0, 0}, {2, 3}, {1, 0}, {-5, 0}, {-2, 0}},
        ClampCase{"PastTheFar", {0, 0}, {2, 3}, {0, 1}, {0, 5}, {0, 3}},
        ClampCase{"PastTheNear", {0, 0}, {2, 3}, {0, 1}, {0, -5}, {0, -3}},
        ClampCase{"OffCentre", {1, 2}, {2, 3}, {0, 0}, {10, -10}, {3, -1}},
        // extent -2: the upper bound (centre + extent) is -2 and the lower one 2.
        ClampCase{"CrossedAbove", {0, 0}, {-2, -3}, {0, 0}, {5, 5}, {-2, -3}},
        ClampCase{"CrossedBetweenTakesTheUpperBound", {0, 0}, {-2, -3}, {0, 0}, {0, 0}, {-2, -3}},
        ClampCase{"CrossedAtTheUpperBoundTakesTheLower", {0, 0}, {-2, -3}, {-2, -3}, {0, 0}, {2, 3}},
        ClampCase{"CrossedBelow", {0, 0}, {-2, -3}, {0, 0}, {-5, -5}, {2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

class HoleTest : public WorldTest {};

TEST_F(HoleTest, WithoutSteeringTheHoleStaysAndSpinsOnlyOnceTheAttemptIsUnderWay) {
    Hole& hole = Spawn<Hole>("Hole", [](Hole& h) {
        h.rotationSpeed = 60.0f;
        // Wide enough to contain (1, 2), so clamping cannot move the hole and any change would
        // come from elsewhere.
        h.extent = {3, 3};
    });
    hole.SetLocalPosition({1, 0, 2});
    Frames(30);
    EXPECT_EQ(hole.GetLocalPosition(), Vec3(1, 0, 2));
    EXPECT_EQ(hole.GetTransform().LocalRotation(), host::IdentityQuat()) << "on the title it rests";
    Quarro::GameManager::StartGame();
    Frames(30);
    EXPECT_EQ(hole.GetLocalPosition(), Vec3(1, 0, 2));
    // 30 frames are half a second at 60 frames a second, so 60 degrees per second gives 30
    // degrees.
    EXPECT_LT(OffBy(hole.GetTransform(), 30.0f), 0.05f);
}

TEST_F(HoleTest, AResetPutsItAtTheOriginEvenOutsideItsRectangleAndTheNextStepClamps) {
    Hole& hole = Spawn<Hole>("Hole", [](Hole& h) {
        // This rectangle spans z from 1 to 3, which leaves the origin outside it.
        h.center = {0, 2};
        h.extent = {1, 1};
    });
    hole.SetLocalPosition({0.5f, 0.2f, 2.5f});
    // Raised directly, with no frame run before the first check, so the unclamped origin can still
    // be seen.
    Tessel::Events::GamePreReset.Call();
    EXPECT_EQ(hole.GetLocalPosition(), Vec3(0));
    Frames(1);
    // Only z changes, from 0 up to the lower bound 1; x = 0 already lies within -1 to 1.
    EXPECT_EQ(hole.GetLocalPosition(), Vec3(0, 0, 1));
}

TEST_F(HoleTest, TheHolderStaysItsOffsetAheadOfTheBall) {
    auto& ball = Spawn<Quarro::Player>("Ball");
    auto& holder =
        Spawn<Quarro::HoleHolder>("HoleHolder", [](Quarro::HoleHolder& h) { h.playerOffsetZ = 5.0f; });
    holder.SetPosition({1.0f, 0.2f, 0.0f});
    // A long jump and a short step are both matched exactly after one frame, so smoothing or lag
    // in the holder would fail here.
    for (float z : {0.0f, 12.0f, 12.25f}) {
        ball.SetPositionZ(z);
        Frames(1);
        EXPECT_EQ(holder.GetPosition(), Vec3(1.0f, 0.2f, z + 5.0f));
    }
}

TEST_F(HoleTest, TheDecorationSpinsAboutItsOwnVerticalAxisWithTheHole) {
    auto& rim = Spawn<Quarro::HoleRotator>("Rim", [](Quarro::HoleRotator& r) { r.rotationSpeed = -90.0f; });
    // The tilt separates the rim's own vertical axis from its parent's; untilted, a spin about
    // either would look the same.
    rim.GetTransform().SetLocalRotation(host::EulerToQuat({30, 0, 0}));
    const host::Quat set = rim.GetTransform().LocalRotation();
    Frames(5);
    EXPECT_EQ(rim.GetTransform().LocalRotation(), set) << "resting on the title";
    Quarro::GameManager::StartGame();
    Frames(20);
    // 20 frames at -90 degrees per second make -30 degrees. The spin is multiplied on the right of
    // the tilt, which turns the rim about its own axis; the other order would turn it about the
    // parent's.
    const host::Quat expected = host::EulerToQuat({30, 0, 0}) * host::EulerToQuat({0, -30, 0});
    EXPECT_GT(std::abs(glm::dot(rim.GetTransform().LocalRotation(), expected)), 0.99999f);
}

TEST_F(HoleTest, EveryMaterialGetsTheHolesWorldPositionAndRadiusAfterTheFramesSteering) {
    host::Material road("road"), pit("road");
    host::GameObject& holder = Make("HoleHolder");
    // The parent's offset makes the hole's world position differ from its local one.
    holder.GetTransform().SetPosition({0, 0, 10});
    host::GameObject& holeObject = Make("Hole", &holder.GetTransform());
    Attach<Hole>(holeObject, [](Hole& h) { h.extent = {4, 4}; });
    Attach<Quarro::HoleMaterialUpdater>(holeObject, [&](Quarro::HoleMaterialUpdater& u) {
        u.radius = 1.75f;
        // The null entry sits between two real ones, so the updater has to pass over it and still
        // reach the last.
        u.materials = {&road, nullptr, &pit};
    });
    engine->State<Quarro::SteeringSample>().Set(host::Time::FrameCount() + 1, 1.5f,
                                                -0.5f);  // the next frame's
    Frames(1);
    for (const host::Material* m : {&road, &pit}) {
        // World z is the holder's 10 plus the steered -0.5. Written before the steering, the
        // position would still read (0, 0, 10).
        EXPECT_EQ(m->GetVector("_HolePosition"), host::Vec4(1.5f, 0.0f, 9.5f, 0.0f));
        EXPECT_FLOAT_EQ(m->GetFloat("_HoleRadius"), 1.75f);
    }
}

}  // namespace
}  // namespace gametest
