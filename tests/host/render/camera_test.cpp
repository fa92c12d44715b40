/*
 * Checks the camera's maths both ways: from a world point to clip space and screen pixels, and
 * from a pixel back to a ray. The fixture makes one engine with one camera and sets the
 * process-wide screen size to 540 by 960, which the aspect follows until a test fixes it; the
 * destructor puts the default size back for later tests. Ndc applies the matrices by hand, so the
 * projection is also checked apart from WorldToScreenPoint.
 */
#include "host/render/camera.h"

#include <gtest/gtest.h>

#include "host/core/engine.h"
#include "host/core/screen.h"

namespace {

using host::Vec3;
using host::Vec4;

class CameraTest : public ::testing::Test {
  protected:
    CameraTest() : camera(engine.CreateObject("Camera").AddComponent<host::Camera>()) {
        host::Screen::SetSize(540, 960);
    }
    ~CameraTest() override { host::Screen::SetSize(host::Screen::DefaultWidth, host::Screen::DefaultHeight); }

    Vec3 Ndc(Vec3 world) const {
        const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4(world, 1.0f);
        // Dividing by w turns clip space into the -1 to 1 range the tests compare with. Points
        // must lie in front of the camera, where w is not zero.
        return Vec3(clip) / clip.w;
    }

    // Declared before the camera reference, which is bound to a component made in this engine.
    host::Engine engine;
    host::Camera& camera;
};

TEST_F(CameraTest, LeftHandedWorldRightIsRightUpIsUpForwardIsAway) {
    const Vec3 ahead = Ndc({0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_GT(Ndc({1, 0, 10}).x, 0.0f);
    EXPECT_GT(Ndc({0, 1, 10}).y, 0.0f);
    // Farther points have greater depth, and both lie inside the clip range.
    EXPECT_LT(Ndc({0, 0, 5}).z, Ndc({0, 0, 50}).z);
    EXPECT_GT(Ndc({0, 0, 5}).z, -1.0f);
    EXPECT_LT(Ndc({0, 0, 50}).z, 1.0f);
}

TEST_F(CameraTest, FollowsItsTransformAndTheWindowAspect) {
    camera.GetTransform().SetPosition({0, 5, -10});
    camera.GetTransform().SetEulerAngles({30, 0, 0});  // tilted down toward the road
    const Vec3 screen =
        camera.WorldToScreenPoint(camera.GetTransform().Position() + camera.GetTransform().Forward() * 7.0f);
    EXPECT_NEAR(screen.x, 270.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 480.0f, 1e-2f);
    EXPECT_NEAR(screen.z, 7.0f, 1e-4f);

    // A point right of the ball on the road shows right of centre; a point farther ahead shows higher.
    EXPECT_GT(camera.WorldToScreenPoint({2, 0, 5}).x, camera.WorldToScreenPoint({0, 0, 5}).x);
    // Screen y counts down from the top, so higher on screen means a smaller y.
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, 20}).y, camera.WorldToScreenPoint({0, 0, 5}).y);

    EXPECT_FLOAT_EQ(camera.Aspect(), 540.0f / 960.0f);
    host::Screen::SetSize(1080, 960);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 960.0f);
    camera.SetAspect(2.0f);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
}

TEST_F(CameraTest, FieldOfViewIsVertical) {
    camera.SetFieldOfView(90.0f);
    // At 45° up from the axis a point lands on the top edge, whatever the aspect.
    EXPECT_NEAR(Ndc({0, 10, 10}).y, 1.0f, 1e-4f);
    // Half of 90 degrees has a tangent of 1, so the top edge lies at y = z. The side edge lies at
    // z times the aspect: 10 * 0.5625 = 5.625 here.
    EXPECT_NEAR(Ndc({10 * camera.Aspect(), 0, 10}).x, 1.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenPointRayPassesThroughTheProjectedPoint) {
    camera.GetTransform().SetPosition({1, 6, -8});
    camera.GetTransform().SetEulerAngles({25, 10, 0});
    const Vec3 target(2.5f, 0.0f, 6.0f);
    const Vec3 screen = camera.WorldToScreenPoint(target);
    const host::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    const Vec3 toTarget = glm::normalize(target - ray.origin);
    // Both vectors have unit length, so a dot product of 1 means they point the same way.
    EXPECT_NEAR(glm::dot(ray.direction, toTarget), 1.0f, 1e-5f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndSkipsDisabledOnes) {
    auto& other = engine.CreateObject("Other").AddComponent<host::Camera>();
    EXPECT_EQ(host::Camera::Main(), &camera);
    other.Object().SetTag("MainCamera");
    EXPECT_EQ(host::Camera::Main(), &other);
    other.SetEnabled(false);
    EXPECT_EQ(host::Camera::Main(), &camera);
    camera.Object().SetActive(false);
    EXPECT_EQ(host::Camera::Main(), nullptr);
}

}  // namespace
