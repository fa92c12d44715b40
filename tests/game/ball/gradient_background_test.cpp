// The background surface: it fills the camera's view at half the far distance in every frame, also
// while the field of view is animated, and finds the main camera again when its camera is gone.
#include <gtest/gtest.h>

#include "camera_fixture.h"
#include "framework/events/events.h"
#include "game/ball/gradient_background.h"
#include "host/core/screen.h"
#include "host/render/mesh_renderer.h"

namespace balltest {
namespace {

using Quarro::GradientBackground;
using Tessel::Events;

// Checks that the background surface exactly covers what the main camera sees, by projecting its
// corners back to window pixels. The tests build on the camera fixture: they create a camera and a
// background, step frames and call ExpectFillsTheView, since the fit has to follow changes in
// field of view, window size and camera. The order in which camera and background are made differs
// between tests, because the background must cope with having no camera yet.
class GradientBackgroundTest : public CameraTest {
  protected:
    GradientBackground& MakeBackground() {
        host::GameObject& object = engine.CreateObject("Background");
        // Placed away from the origin, so that a correct position later can only come from the
        // component.
        object.GetTransform().SetPosition({5.0f, 5.0f, 5.0f});
        auto& renderer = object.AddComponent<host::MeshRenderer>();
        renderer.SetMesh("quad");
        return object.AddComponent<GradientBackground>();
    }

    // The corners of the unit square, as the camera sees them, against the corners of the window.
    void ExpectFillsTheView(const GradientBackground& background, const host::Camera& view) {
        const host::Transform& t = background.GetTransform();
        const float w = static_cast<float>(host::Screen::Width()),
                    h = static_cast<float>(host::Screen::Height());
        // Window pixels count downwards from the top left, so the local corner with y = 0.5
        // belongs to pixel y = 0.
        const struct {
            host::Vec3 local;
            host::Vec2 pixel;
        } corners[] = {{{-0.5f, 0.5f, 0.0f}, {0.0f, 0.0f}},
                       {{0.5f, 0.5f, 0.0f}, {w, 0.0f}},
                       {{0.5f, -0.5f, 0.0f}, {w, h}},
                       {{-0.5f, -0.5f, 0.0f}, {0.0f, h}}};
        for (const auto& corner : corners) {
            const host::Vec3 seen = view.WorldToScreenPoint(t.TransformPoint(corner.local));
            EXPECT_NEAR(seen.x, corner.pixel.x, 0.5f);
            EXPECT_NEAR(seen.y, corner.pixel.y, 0.5f);
            // All four corners must lie at the same depth, which also proves that the surface
            // squarely faces the camera.
            EXPECT_NEAR(seen.z, view.FarClipDistance() * 0.5f, 1e-2f);
        }
    }
};

TEST_F(GradientBackgroundTest, HangsUnderTheMainCameraAndFillsItsViewAtHalfTheFarDistance) {
    MakeCamera();
    // Moves the rig off the origin, so that local and world positions differ and mixing them up
    // would fail the checks.
    camera->GetTransform().Parent()->SetPosition({0.0f, 0.5f, 30.0f});
    Events::GamePreReset.Call();
    GradientBackground& background = MakeBackground();
    EXPECT_EQ(background.AttachedCamera(), camera);
    EXPECT_EQ(background.GetTransform().Parent(), &camera->GetTransform());
    Frames(1);
    // The fixture sets a far distance of 120, half of which is 60.
    EXPECT_EQ(background.GetTransform().LocalPosition(), host::Vec3(0.0f, 0.0f, 60.0f));
    EXPECT_LT(AngleBetween(background.GetTransform().LocalRotation(), host::IdentityQuat()), 1e-3f);
    ExpectFillsTheView(background, *camera);
}

TEST_F(GradientBackgroundTest, KeepsFillingTheViewInEveryFrameWhileTheFieldOfViewIsAnimated) {
    Quarro::CameraMain& main = MakeCamera();
    Events::GamePreReset.Call();
    GradientBackground& background = MakeBackground();
    main.failState.fov = 90.0f;  // widening shows any frame the surface lags behind
    Events::GameFailed.Call();
    float previous = camera->FieldOfView();
    // 70 frames cover the 60 of the 1 s swing and some at rest after it.
    for (int frame = 0; frame < 70; ++frame) {
        SCOPED_TRACE(frame);
        Frames(1);
        // The field of view grows by 0.5 degrees a frame, from 60 to 90, and stops at about frame
        // 60. Growth is therefore checked only well before the end.
        if (frame < 55) {
            EXPECT_GT(camera->FieldOfView(), previous);
        }
        previous = camera->FieldOfView();
        ExpectFillsTheView(background, *camera);
    }
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 90.0f);
}

TEST_F(GradientBackgroundTest, FollowsTheAspectRatioOfTheWindow) {
    MakeCamera();
    GradientBackground& background = MakeBackground();
    // Portrait, square and landscape, each given one frame for the background to fit itself to the
    // new size.
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1080}, std::pair{800, 480}}) {
        host::Screen::SetSize(width, height);
        Frames(1);
        ExpectFillsTheView(background, *camera);
    }
    // The window size is static state, so the default is restored for later tests.
    host::Screen::SetSize(host::Screen::DefaultWidth, host::Screen::DefaultHeight);
}

TEST_F(GradientBackgroundTest, FindsTheMainCameraAgainWhenItsCameraIsGone) {
    GradientBackground& background = MakeBackground();
    EXPECT_EQ(background.AttachedCamera(), nullptr) << "no camera yet";
    // A frame without any camera must pass and leave the background without a parent.
    Frames(1);
    EXPECT_EQ(background.GetTransform().Parent(), nullptr);

    MakeCamera();
    host::Camera* first = camera;
    Frames(1);
    EXPECT_EQ(background.AttachedCamera(), first) << "the next frame finds it";
    ExpectFillsTheView(background, *first);

    // The background was taken off the first camera, which then goes; another camera is the main one.
    background.GetTransform().SetParent(nullptr);
    host::GameObject& other = engine.CreateObject("OtherCamera");
    // Unlike the fixture's camera, this one is given no MainCamera tag here and is still expected
    // to be found. Its far distance and field of view differ from the first camera's, so values
    // kept from that one would show.
    auto& second = other.AddComponent<host::Camera>();
    second.SetFarClipDistance(300.0f);
    second.SetFieldOfView(40.0f);
    other.GetTransform().SetPosition({3.0f, 4.0f, 5.0f});
    // Removes the camera at once, so the next frame already runs without it. From here on, first
    // and the fixture's camera pointer must not be used.
    engine.DestroyImmediate(first->Object());
    Frames(1);
    ASSERT_EQ(background.AttachedCamera(), &second);
    EXPECT_EQ(background.GetTransform().Parent(), &other.GetTransform());
    // The frame before this one is checked for the new attachment only; position and fit are
    // checked after one more.
    Frames(1);
    // Half of the second camera's far distance of 300, where the first camera would give 60.
    EXPECT_EQ(background.GetTransform().LocalPosition(), host::Vec3(0.0f, 0.0f, 150.0f));
    ExpectFillsTheView(background, second);
}

}  // namespace
}  // namespace balltest
