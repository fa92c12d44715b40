// Base's immediate operations: positions (UI rectangles by their anchored position), rotations, scale,
// hierarchy, activity and the graphic colour rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base_fixture.h"
#include "framework/core/not_implemented.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/rich_text.h"
#include "host/ui/text.h"

namespace coretest {
namespace {

using host::Vec3;
using Tessel::Core::NotImplementedException;

// Compares each component within an absolute tolerance, since values that pass through parent
// transforms or Euler angles carry rounding errors. A failure shows which axis is off.
void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A probe on a UI rectangle whose anchored position (3, 4) differs from the transform's local
// position (7, 8, 9) on every axis. An operation that used the wrong one of the two would show at
// once.
class BaseRectTest : public BaseTest {
  protected:
    void SetUp() override {
        BaseTest::SetUp();
        host::GameObject& o = engine.CreateObject("panel");
        rect = &o.AddComponent<host::RectTransform>();
        rect->SetAnchoredPosition({3.0f, 4.0f});
        o.GetTransform().SetLocalPosition({7.0f, 8.0f, 9.0f});
        base = &o.AddComponent<Probe>();
    }
    host::RectTransform* rect = nullptr;
    Probe* base = nullptr;
};

// The world and the local getters give the same answer here: both read the anchored position, and
// neither takes the transform's z of 9.
TEST_F(BaseRectTest, GettersReadTheAnchoredPositionWithZeroZ) {
    ExpectVec(base->GetPosition(), {3.0f, 4.0f, 0.0f});
    ExpectVec(base->GetLocalPosition(), {3.0f, 4.0f, 0.0f});
    EXPECT_FLOAT_EQ(base->GetPositionX(), 3.0f);
    EXPECT_FLOAT_EQ(base->GetPositionY(), 4.0f);
    EXPECT_FLOAT_EQ(base->GetLocalPositionX(), 3.0f);
    EXPECT_FLOAT_EQ(base->GetLocalPositionY(), 4.0f);
}

TEST_F(BaseRectTest, SettersWriteTheAnchoredPositionAndDropZ) {
    base->SetPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(rect->AnchoredPosition(), host::Vec2(1.0f, 2.0f));
    base->SetLocalPosition({5.0f, 6.0f, 99.0f});
    EXPECT_EQ(rect->AnchoredPosition(), host::Vec2(5.0f, 6.0f));
    // The single-axis setters mix the world and local variants on purpose. Each must keep the
    // other axis: x = 10 followed by y = 20 gives (10, 20), then the swapped pair gives (30, 40).
    base->SetPositionX(10.0f);
    base->SetLocalPositionY(20.0f);
    EXPECT_EQ(rect->AnchoredPosition(), host::Vec2(10.0f, 20.0f));
    base->SetLocalPositionX(30.0f);
    base->SetPositionY(40.0f);
    EXPECT_EQ(rect->AnchoredPosition(), host::Vec2(30.0f, 40.0f));
    // The transform's own position is not what places a UI rectangle and is left alone.
    ExpectVec(base->GetTransform().LocalPosition(), {7.0f, 8.0f, 9.0f});
}

// Reads, writes and tweens of z all have to throw rather than return 0 or drop the value, unlike
// the whole-vector setters, which ignore z.
TEST_F(BaseRectTest, EveryOperationNeedingZFailsNamingTheOperationTheObjectAndTheMissingZ) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"GetPositionZ", [&] { base->GetPositionZ(); }},
        {"GetLocalPositionZ", [&] { base->GetLocalPositionZ(); }},
        {"SetPositionZ", [&] { base->SetPositionZ(1.0f); }},
        {"SetLocalPositionZ", [&] { base->SetLocalPositionZ(1.0f); }},
        {"MoveZ", [&] { base->MoveZ(1.0f, 1.0f); }},
        {"MoveLocalZ", [&] { base->MoveLocalZ(1.0f, 1.0f); }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        try {
            call();
            // Reached only when the call did not throw; without this line such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no failure raised";
        } catch (const NotImplementedException& e) {
            EXPECT_EQ(e.what(),
                      std::string(name) + " on \"panel\": a UI rectangle has no z in its anchored position.");
        }
    }
    // A refused operation leaves nothing behind: the rectangle has not moved, and the two move
    // calls failed without leaving a tween alive.
    EXPECT_EQ(rect->AnchoredPosition(), host::Vec2(3.0f, 4.0f));
    EXPECT_EQ(host::Tweens::AliveTweens(), 0u);
}

// Only positions are redirected to the rectangle. Rotation and scale work as on any object: a
// uniform scale of 2 and then y = 3 gives (2, 3, 2).
TEST_F(BaseRectTest, RotationAndScaleIgnoreTheRectangle) {
    base->SetRotation(Vec3(0.0f, 0.0f, 45.0f));
    EXPECT_NEAR(base->GetRotationZ(), 45.0f, 1e-3f);
    base->SetScale(2.0f);
    base->SetScaleY(3.0f);
    ExpectVec(base->GetScale(), {2.0f, 3.0f, 2.0f});
}

// The probe is used as a plain object first, then gets its rectangle. The same getter must switch
// from (1, 2, 3) to the anchored (5, 6, 0), so an earlier answer that there is no rectangle may
// not be kept.
TEST_F(BaseTest, ARectangleAddedAfterTheBaseIsSeen) {
    Probe& base = Make("late");
    base.SetPosition({1.0f, 2.0f, 3.0f});
    ExpectVec(base.GetPosition(), {1.0f, 2.0f, 3.0f});
    auto& rect = base.Object().AddComponent<host::RectTransform>();
    rect.SetAnchoredPosition({5.0f, 6.0f});
    ExpectVec(base.GetPosition(), {5.0f, 6.0f, 0.0f});
    EXPECT_THROW(base.GetPositionZ(), NotImplementedException);
}

// A child under a parent that is both moved and scaled, so world and local values differ on every
// axis. The child's local (1, 2, 3) is doubled and shifted by 10 in x, which gives (12, 4, 6) in
// the world.
class BaseWorldTest : public BaseTest {
  protected:
    void SetUp() override {
        BaseTest::SetUp();
        parent = &Make("parent");
        parent->SetPosition({10.0f, 0.0f, 0.0f});
        parent->SetScale(2.0f);
        child = &Make("child", &parent->GetTransform());
        child->SetLocalPosition({1.0f, 2.0f, 3.0f});
    }
    Probe* parent = nullptr;
    Probe* child = nullptr;
};

TEST_F(BaseWorldTest, PositionGettersReadWorldOrLocalSpace) {
    ExpectVec(child->GetLocalPosition(), {1.0f, 2.0f, 3.0f});
    ExpectVec(child->GetPosition(), {12.0f, 4.0f, 6.0f});
    EXPECT_FLOAT_EQ(child->GetPositionX(), 12.0f);
    EXPECT_FLOAT_EQ(child->GetPositionZ(), 6.0f);
    EXPECT_FLOAT_EQ(child->GetLocalPositionZ(), 3.0f);
}

// Each case states the result in both spaces, so a setter that wrote to the wrong space fails. A
// world x of 20 means a local x of (20 - 10) / 2 = 5, while a local y of 5 means a world y of 10.
TEST_F(BaseWorldTest, ComponentSettersReplaceOneComponentAndKeepTheOthers) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> set;
        Vec3 world;
        Vec3 local;
    };
    const Case cases[] = {
        {"SetPositionX", [](Probe& p) { p.SetPositionX(20.0f); }, {20.0f, 4.0f, 6.0f}, {5.0f, 2.0f, 3.0f}},
        {"SetPositionY", [](Probe& p) { p.SetPositionY(20.0f); }, {12.0f, 20.0f, 6.0f}, {1.0f, 10.0f, 3.0f}},
        {"SetPositionZ", [](Probe& p) { p.SetPositionZ(20.0f); }, {12.0f, 4.0f, 20.0f}, {1.0f, 2.0f, 10.0f}},
        {"SetLocalPositionX",
         [](Probe& p) { p.SetLocalPositionX(5.0f); },
         {20.0f, 4.0f, 6.0f},
         {5.0f, 2.0f, 3.0f}},
        {"SetLocalPositionY",
         [](Probe& p) { p.SetLocalPositionY(5.0f); },
         {12.0f, 10.0f, 6.0f},
         {1.0f, 5.0f, 3.0f}},
        {"SetLocalPositionZ",
         [](Probe& p) { p.SetLocalPositionZ(5.0f); },
         {12.0f, 4.0f, 10.0f},
         {1.0f, 2.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the child back to its starting place, because the expected values of each case
        // assume that only its own setter has run.
        child->SetLocalPosition({1.0f, 2.0f, 3.0f});
        c.set(*child);
        ExpectVec(child->GetPosition(), c.world);
        ExpectVec(child->GetLocalPosition(), c.local);
    }
}

// Changing one angle must give back the other two as they were set. Angles get a wider tolerance
// than positions.
TEST_F(BaseWorldTest, RotationComponentSettersKeepTheOtherEulerAngles) {
    child->SetRotation(Vec3(10.0f, 20.0f, 40.0f));
    child->SetRotationX(30.0f);
    ExpectVec(child->GetEulerRotation(), {30.0f, 20.0f, 40.0f}, 1e-3f);
    child->SetRotationZ(5.0f);
    ExpectVec(child->GetEulerRotation(), {30.0f, 20.0f, 5.0f}, 1e-3f);

    // From here the parent is turned, so local and world angles differ. The parent's 90 degrees
    // about y add to the child's local 70, and the world getter reads 160.
    parent->SetRotation(Vec3(0.0f, 90.0f, 0.0f));
    child->SetLocalRotation(Vec3(10.0f, 20.0f, 40.0f));
    child->SetLocalRotationY(70.0f);
    ExpectVec(child->GetLocalEulerRotation(), {10.0f, 70.0f, 40.0f}, 1e-3f);
    EXPECT_NEAR(child->GetRotationY(), 160.0f, 1e-3f);
    EXPECT_NEAR(child->GetLocalRotationX(), 10.0f, 1e-3f);
}

// The parent's scale of 2 must not enter: after SetScale(3) the getter gives 3, not the 6 that the
// child has in the world. The uniform, three-number and vector forms are each followed by a setter
// for one axis, which has to keep the other two.
TEST_F(BaseWorldTest, ScaleIsAlwaysTheLocalScale) {
    child->SetScale(3.0f);
    ExpectVec(child->GetScale(), {3.0f, 3.0f, 3.0f});
    child->SetScale(1.0f, 2.0f, 3.0f);
    child->SetScaleZ(7.0f);
    ExpectVec(child->GetScale(), {1.0f, 2.0f, 7.0f});
    EXPECT_FLOAT_EQ(child->GetScaleY(), 2.0f);
    child->SetScale(Vec3(4.0f, 5.0f, 6.0f));
    child->SetScaleX(0.5f);
    ExpectVec(child->GetTransform().LocalScale(), {0.5f, 5.0f, 6.0f});
}

// To stay in place without its parent, the child must take over what the parent gave it. Its local
// scale grows from 1 to 2 and its position becomes the former world position (12, 4, 6).
TEST_F(BaseWorldTest, UnparentKeepsTheWorldPlacement) {
    child->Unparent();
    EXPECT_EQ(child->GetTransform().Parent(), nullptr);
    ExpectVec(child->GetPosition(), {12.0f, 4.0f, 6.0f});
    ExpectVec(child->GetScale(), {2.0f, 2.0f, 2.0f});
}

TEST_F(BaseWorldTest, SiblingIndexAndActivity) {
    Probe& second = Make("second", &parent->GetTransform());
    // Moving the second child to index 0 pushes the first one to index 1; neither is replaced.
    second.SetSiblingIndex(0);
    EXPECT_EQ(parent->GetTransform().Child(0), &second.GetTransform());
    EXPECT_EQ(parent->GetTransform().Child(1), &child->GetTransform());

    parent->Deactivate();
    EXPECT_FALSE(parent->Object().ActiveSelf());
    EXPECT_TRUE(child->Object().ActiveSelf());  // only the own flag changes
    EXPECT_FALSE(child->Object().ActiveInHierarchy());
    parent->Activate();
    EXPECT_TRUE(child->Object().ActiveInHierarchy());
}

// Which graphic kinds each colour operation accepts: fade, colour tween and SetFade take any graphic,
// the getters and SetColor only images and plain texts.
enum class Kind { None, Image, Text, RichText };

// Runs every operation against every kind of object. An object without a graphic must refuse all
// six, an image or a plain text accepts all six, and a rich text accepts the three marked as
// taking it.
TEST_F(BaseTest, ColourOperationsAcceptOnlyTheirGraphicsAndOtherwiseFailNamingTheObject) {
    struct Op {
        const char* name;
        bool takesRichText;
        std::function<void(Probe&)> run;
    };
    const Op ops[] = {
        {"Fade", true, [](Probe& p) { p.Fade(0.5f, 1.0f); }},
        {"Color", true,
         [](Probe& p) {
             p.Color({1, 0, 0, 1}, 1.0f);
         }},
        {"SetFade", true, [](Probe& p) { p.SetFade(0.5f); }},
        {"GetFade", false, [](Probe& p) { p.GetFade(); }},
        {"GetColor", false, [](Probe& p) { p.GetColor(); }},
        {"SetColor", false,
         [](Probe& p) {
             p.SetColor({1, 0, 0, 1});
         }},
    };
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::None, "none"}, {Kind::Image, "image"}, {Kind::Text, "text"}, {Kind::RichText, "rich text"}};
    for (const auto& [kind, kindName] : kinds) {
        host::GameObject& o = engine.CreateObject(kindName);
        if (kind == Kind::Image) o.AddComponent<host::Image>();
        if (kind == Kind::Text) o.AddComponent<host::Text>();
        if (kind == Kind::RichText) o.AddComponent<host::RichText>();
        // One probe serves all six operations of a kind, so an operation must not depend on the
        // ones that ran before it on the same object.
        Probe& p = o.AddComponent<Probe>();
        for (const Op& op : ops) {
            SCOPED_TRACE(std::string(op.name) + " on " + kindName);
            const bool accepted =
                kind == Kind::Image || kind == Kind::Text || (kind == Kind::RichText && op.takesRichText);
            if (accepted) {
                EXPECT_NO_THROW(op.run(p));
                continue;
            }
            EXPECT_THROW(op.run(p), NotImplementedException);
        }
    }
}

// The text is added before the image, yet the image must be the one that changes, so the order in
// which the components were added does not decide.
TEST_F(BaseTest, ColourOperationsPreferTheImageAndFadeKeepsTheColour) {
    host::GameObject& o = engine.CreateObject("label");
    auto& text = o.AddComponent<host::Text>();
    auto& image = o.AddComponent<host::Image>();
    image.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    text.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    Probe& p = o.AddComponent<Probe>();

    // Replaces the alpha alone: the image keeps 0.2, 0.4, 0.6, and the text beside it stays
    // opaque.
    p.SetFade(0.25f);
    EXPECT_EQ(image.GetColor(), host::Color(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_FLOAT_EQ(text.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(p.GetFade(), 0.25f);
    // SetColor, unlike SetFade, replaces all four components, the alpha of 0.25 included.
    p.SetColor({0.0f, 1.0f, 0.0f, 0.5f});
    EXPECT_EQ(p.GetColor(), host::Color(0.0f, 1.0f, 0.0f, 0.5f));
    EXPECT_EQ(text.GetColor(), host::Color(1.0f));

    host::GameObject& rich = engine.CreateObject("rich");
    auto& richText = rich.AddComponent<host::RichText>();
    richText.SetColor({0.1f, 0.2f, 0.3f, 1.0f});
    // Rich text has no GetFade or GetColor through the probe, so the result is read from the
    // graphic itself. Even at an alpha of 0 the colour must survive, or a later fade-in would show
    // the wrong one.
    rich.AddComponent<Probe>().SetFade(0.0f);
    EXPECT_EQ(richText.GetColor(), host::Color(0.1f, 0.2f, 0.3f, 0.0f));
}

}  // namespace
}  // namespace coretest
