// Base's tween makers: UI rectangles move their anchored position, rotations take the short way,
// colour tweens follow the graphic rules.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "base_fixture.h"
#include "framework/core/not_implemented.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/rich_text.h"

namespace coretest {
namespace {

using host::Vec3;

// Angle in degrees between two rotations, whichever sign the quaternions carry.
float DegreesBetween(host::Quat a, host::Quat b) {
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // taken. Rounding can push that product just above 1, where acos has no result, hence the
    // clamp. The dot gives the cosine of half the angle: rotations 90 degrees apart on one axis
    // give about 0.707, acos gives 45 degrees, and doubling restores 90.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

TEST_F(BaseTest, MoveAndMoveLocalOnARectangleAnimateTheSameAnchoredPosition) {
    for (bool local : {false, true}) {
        SCOPED_TRACE(local ? "MoveLocal" : "Move");
        host::GameObject& o = engine.CreateObject("panel");
        auto& rect = o.AddComponent<host::RectTransform>();
        Probe& p = o.AddComponent<Probe>();
        const Vec3 end(100.0f, 50.0f, 30.0f);
        if (local) {
            p.MoveLocal(end, 1.0f);
        } else {
            p.Move(end, 1.0f);
        }
        // Five frames take a one-second tween halfway, from 0 to 50 of 100. The six that follow
        // pass the end by one frame, so an accumulated rounding error can't leave the tween just
        // short of its end value.
        Frames(5);
        EXPECT_NEAR(rect.AnchoredPosition().x, 50.0f, 1e-3f);
        EXPECT_NEAR(rect.AnchoredPosition().y, 25.0f, 1e-3f);
        Frames(6);
        EXPECT_EQ(rect.AnchoredPosition(), host::Vec2(100.0f, 50.0f));
        // The z of 30 has no place in a two-component anchored position and is dropped. The
        // transform's own local position must stay zero, which shows that the tween writes to the
        // rectangle alone.
        EXPECT_EQ(o.GetTransform().LocalPosition(), Vec3(0.0f));
    }
}

TEST_F(BaseTest, AxisMovesOnARectangleChangeOneAnchoredComponent) {
    host::GameObject& o = engine.CreateObject("panel");
    auto& rect = o.AddComponent<host::RectTransform>();
    rect.SetAnchoredPosition({10.0f, 20.0f});
    Probe& p = o.AddComponent<Probe>();
    // Both tweens run at the same time, so each may write only its own component. If one wrote
    // back the whole position it had read at the start, it would undo the other's progress.
    p.MoveX(40.0f, 0.5f);
    p.MoveLocalY(-20.0f, 0.5f);
    Frames(6);
    EXPECT_EQ(rect.AnchoredPosition(), host::Vec2(40.0f, -20.0f));
}

TEST_F(BaseTest, MovesWorkInWorldOrLocalSpace) {
    Probe& parent = Make("parent");
    parent.SetPosition({5.0f, 0.0f, 0.0f});
    Probe& world = Make("world", &parent.GetTransform());
    Probe& local = Make("local", &parent.GetTransform());
    Probe& axes = Make("axes", &parent.GetTransform());
    world.Move({10.0f, 1.0f, 2.0f}, 0.5f);
    local.MoveLocal({10.0f, 1.0f, 2.0f}, 0.5f);
    axes.MoveZ(8.0f, 0.5f);
    axes.MoveLocalX(3.0f, 0.5f);
    Frames(6);
    // With the parent at x 5, a world target of x 10 ends at local x 5, while the same numbers
    // given to MoveLocal are kept as they are. The parent has no z offset, so MoveZ to 8 reads as
    // local 8.
    EXPECT_EQ(world.GetLocalPosition(), Vec3(5.0f, 1.0f, 2.0f));
    EXPECT_EQ(local.GetLocalPosition(), Vec3(10.0f, 1.0f, 2.0f));
    EXPECT_EQ(axes.GetLocalPosition(), Vec3(3.0f, 0.0f, 8.0f));
}

TEST_F(BaseTest, EulerRotationsTakeTheShortWay) {
    struct Case {
        const char* name;
        Vec3 from;
        Vec3 to;
        float halfwayY;
    };
    // The halfway angle tells the short way from the long one. From 10 to 350 the short way is 20
    // degrees back through 0, whereas plain interpolation would pass 180. A target of 370 is the
    // same rotation as 10, so halfway is 5 and not 185.
    const Case cases[] = {
        {"across zero", {0, 10, 0}, {0, 350, 0}, 0.0f},
        {"a full turn extra", {0, 0, 0}, {0, 370, 0}, 5.0f},
        {"negative angle", {0, 30, 0}, {0, -30, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        for (bool local : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (local ? " local" : " world"));
            Probe& p = Make("spinner");
            p.SetRotation(c.from);
            if (local) {
                p.RotateLocal(c.to, 1.0f);
            } else {
                p.Rotate(c.to, 1.0f);
            }
            Frames(5);
            EXPECT_LT(DegreesBetween(p.GetRotation(), host::EulerToQuat({0, c.halfwayY, 0})), 0.05f);
            Frames(6);
            EXPECT_LT(DegreesBetween(p.GetRotation(), host::EulerToQuat(c.to)), 0.05f);
        }
    }
}

TEST_F(BaseTest, AxisRotationsReadTheOtherAnglesWhenMade) {
    Probe& p = Make("spinner");
    p.SetRotation(Vec3(30.0f, 0.0f, 10.0f));
    p.RotateY(90.0f, 0.5f);
    p.SetRotation(Vec3(0.0f, 0.0f, 0.0f));  // after making: the end stays (30, 90, 10)
    Frames(6);
    EXPECT_LT(DegreesBetween(p.GetRotation(), host::EulerToQuat({30.0f, 90.0f, 10.0f})), 0.05f);

    Probe& parent = Make("parent");
    parent.SetRotation(Vec3(0.0f, 45.0f, 0.0f));
    Probe& child = Make("child", &parent.GetTransform());
    child.SetLocalRotation(Vec3(20.0f, 0.0f, 0.0f));
    // The parent is turned by 45 degrees to separate the two spaces. The kept angles must come
    // from the child's local rotation, giving (20, 0, 60) with no trace of the parent's turn.
    child.RotateLocalZ(60.0f, 0.5f);
    Frames(6);
    EXPECT_LT(DegreesBetween(child.GetLocalRotation(), host::EulerToQuat({20.0f, 0.0f, 60.0f})), 0.05f);
}

TEST_F(BaseTest, ScaleTweensChangeTheLocalScale) {
    Probe& parent = Make("parent");
    parent.SetScale(4.0f);
    Probe& p = Make("grower", &parent.GetTransform());
    p.Scale(2.0f, 0.5f);
    Frames(6);
    // A local scale of 2 under a parent scaled by 4 is a world scale of 8, so this comparison
    // fails if either the tween or the getter works in world space.
    EXPECT_EQ(p.GetScale(), Vec3(2.0f));
    p.ScaleY(3.0f, 0.5f);
    p.ScaleZ(0.5f, 0.5f);
    Frames(6);
    EXPECT_EQ(p.GetScale(), Vec3(2.0f, 3.0f, 0.5f));
}

TEST_F(BaseTest, FadeAndColourTweensAnimateTheFirstGraphic) {
    host::GameObject& o = engine.CreateObject("label");
    auto& rich = o.AddComponent<host::RichText>();
    rich.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    Probe& p = o.AddComponent<Probe>();
    p.Fade(0.0f, 1.0f);
    Frames(5);
    EXPECT_NEAR(rich.Alpha(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(rich.GetColor().r, 1.0f);
    Frames(6);
    EXPECT_FLOAT_EQ(rich.Alpha(), 0.0f);

    // The fade has left alpha at 0, so reaching this target also shows that a colour tween
    // animates alpha along with the other channels.
    p.Color({0.0f, 0.0f, 1.0f, 1.0f}, 0.5f);
    Frames(6);
    EXPECT_EQ(rich.GetColor(), host::Color(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(BaseTest, ATweenOfADestroyedObjectStopsWithoutWritingIntoIt) {
    Probe& p = Make("doomed");
    p.Move({10.0f, 0.0f, 0.0f}, 1.0f);
    // Two of the ten frames have played, so the tween is still midway when its object goes. The
    // probe belongs to that object, so p is not used after the destruction.
    Frames(2);
    engine.Destroy(p.Object());
    Frames(10);  // would write into freed memory if it kept playing
    EXPECT_EQ(host::Tweens::AliveTweens(), 0u);
}

}  // namespace
}  // namespace coretest
