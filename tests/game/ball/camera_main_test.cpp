// The camera's poses: instant on reset, animated on failure and continue, interruptions that carry on
// from where the camera stands, and the poses as authored in a scene file.
#include <gtest/gtest.h>

#include "camera_fixture.h"
#include "framework/events/events.h"
#include "host/core/asset_error.h"
#include "host/core/json.h"
#include "host/tween/ease.h"

namespace balltest {
namespace {

using Quarro::CameraMain;
using Tessel::Events;

// Drives CameraMain through the global events in a bare engine and compares the camera with the
// fixture's poses after a counted number of frames. GamePreReset puts the camera on the game pose
// at once, GameFailed starts the swing to the failure pose and OnContinue turns it back. Most
// tests reset first, so that the swing starts from a known pose, and then step the engine, because
// tweens advance only with its frames. The last test needs no engine and reads the poses from JSON
// text.
TEST_F(CameraTest, CreationAsksForSixtyFramesPerSecondAndAResetSnapsToTheGamePose) {
    // Starts from a different rate, so that the 60 checked below must come from creating the
    // camera.
    host::Time::SetTargetFrameRate(30);
    CameraMain& main = MakeCamera();
    EXPECT_EQ(host::Time::TargetFrameRate(), 60);
    Events::GamePreReset.Call();
    ExpectAt(main, GamePose());
    EXPECT_FALSE(main.IsAnySequenceRunning());
}

TEST_F(CameraTest, FailureSwingsToTheFailurePoseOverItsDurationAndEase) {
    CameraMain& main = MakeCamera();
    Events::GamePreReset.Call();
    Events::GameFailed.Call();
    EXPECT_EQ(main.sequences.size(), 3u) << "move, turn and zoom run side by side";
    ExpectAt(main, GamePose());  // nothing moves before the next tween update

    Frames(30);  // half of the failure pose's 1 s, linear
    const Quarro::CameraState game = GamePose(), fail = FailPose();
    // From (0, 8, -7) to (4, 6, -5) the midpoint is (2, 7, -6), and the field of view is midway
    // between 60 and 45, at 52.5.
    const host::Vec3 halfway = (game.localPosition + fail.localPosition) * 0.5f;
    EXPECT_NEAR(glm::distance(main.GetTransform().LocalPosition(), halfway), 0.0f, 1e-3f);
    EXPECT_NEAR(camera->FieldOfView(), (game.fov + fail.fov) * 0.5f, 1e-2f);
    const host::Quat start = host::EulerToQuat(game.localRotation),
                     end = host::EulerToQuat(fail.localRotation);
    // The turn is measured as an angle along the arc between the two rotations, because averaging
    // Euler angles would not give the rotation halfway.
    EXPECT_NEAR(AngleBetween(main.GetTransform().LocalRotation(), start), AngleBetween(start, end) * 0.5f,
                0.05f);

    // 30 + 31 makes 61 frames, one more than the 60 of the 1 s swing, so rounding in the summed
    // frame times can't leave it just short of its end.
    Frames(31);
    ExpectAt(main, fail);
    EXPECT_FALSE(main.IsAnySequenceRunning());
}

TEST_F(CameraTest, ResetMidSwingSnapsToTheGamePoseAndNoLeftoverTweenMovesItLater) {
    CameraMain& main = MakeCamera();
    Events::GamePreReset.Call();
    Events::GameFailed.Call();
    Frames(20);
    // Proves that the camera really left the game pose, or the reset would have nothing to undo. A
    // third of the way along a path of about 4.9 units is about 1.6.
    ASSERT_GT(glm::distance(main.GetTransform().LocalPosition(), GamePose().localPosition), 0.5f);

    Events::GamePreReset.Call();
    ExpectAt(main, GamePose());
    EXPECT_FALSE(main.IsAnySequenceRunning());
    // The tweens must be gone right after the event, without a frame in between.
    EXPECT_EQ(host::Tweens::AliveTweens(), 0u);
    // The interrupted swing had 40 frames left, so 90 frames outlast it and any tween still alive
    // would show.
    Frames(90);
    ExpectAt(main, GamePose());
}

TEST_F(CameraTest, ContinueMidSwingTurnsBackFromWhereTheCameraStandsWithTheGamePosesTiming) {
    CameraMain& main = MakeCamera();
    Events::GamePreReset.Call();
    Events::GameFailed.Call();
    // 24 of 60 linear frames is 0.4 of the way: position (1.6, 7.2, -6.2) and field of view 54.
    Frames(24);
    const host::Vec3 from = main.GetTransform().LocalPosition();
    const float fovFrom = camera->FieldOfView();

    Events::OnContinue.Call();
    EXPECT_EQ(main.sequences.size(), 3u) << "the swing to the failure pose is gone";
    const Quarro::CameraState game = GamePose();
    // Works out the way back independently of the tweens: from the pose captured before the event
    // to the game pose, with the game pose's ease and duration. After 15 frames the time fraction
    // is 0.5, which OutQuad turns into 0.75, so the field of view is 54 + 6 * 0.75 = 58.5.
    const auto expectedAfter = [&](int frames) {
        const float eased = host::EvaluateEase(game.ease, static_cast<float>(frames) * Frame / game.duration);
        return std::pair{from + (game.localPosition - from) * eased, fovFrom + (game.fov - fovFrom) * eased};
    };
    // One frame is enough to tell a smooth start from a jump to either pose.
    Frames(1);
    EXPECT_NEAR(glm::distance(main.GetTransform().LocalPosition(), expectedAfter(1).first), 0.0f, 1e-3f)
        << "carries on from where it stood";

    Frames(14);  // 15 frames: half of the game pose's 0.5 s, with its ease
    const auto [expected, expectedFov] = expectedAfter(15);
    EXPECT_NEAR(glm::distance(main.GetTransform().LocalPosition(), expected), 0.0f, 1e-3f);
    EXPECT_NEAR(camera->FieldOfView(), expectedFov, 1e-2f);

    // 1 + 14 + 16 makes 31 frames, one past the 30 of the 0.5 s return.
    Frames(16);
    ExpectAt(main, game);
    EXPECT_FALSE(main.IsAnySequenceRunning());
}

TEST_F(CameraTest, TheSwingRunsOnGameTimeAndSlowsDownWithIt) {
    CameraMain& main = MakeCamera();
    Events::GamePreReset.Call();
    Events::GameFailed.Call();
    host::Time::SetTimeScale(0.5f);
    Frames(60);  // 1 s of real time is half the swing
    const host::Vec3 halfway = (GamePose().localPosition + FailPose().localPosition) * 0.5f;
    EXPECT_NEAR(glm::distance(main.GetTransform().LocalPosition(), halfway), 0.0f, 1e-3f);
    // The time scale is set through a static call and not on this test's engine, so it is put back
    // for whatever runs next.
    host::Time::SetTimeScale(1.0f);
}

TEST_F(CameraTest, DestroyingTheCameraStopsItsSwing) {
    CameraMain& main = MakeCamera();
    // No reset comes first: the swing may start from wherever the new camera stands, and only its
    // end matters here.
    Events::GameFailed.Call();
    Frames(2);
    engine.Destroy(main.Object());
    // Destroy is given one frame to take effect before the sequences are counted.
    Frames(1);
    EXPECT_EQ(host::Tweens::AliveSequences(), 0u);
    Events::GamePreReset.Call();  // unsubscribed: nothing reaches the destroyed camera
    Frames(2);
}

TEST(CameraStateTest, PosesAreReadWithTheirEaseByNameAndBadValuesNameTheField) {
    // Fills a CameraMain that belongs to no object through its field table. The path given to the
    // context is not opened here; it is the file name that error messages must carry.
    const auto read = [](const char* text) {
        CameraMain main;
        host::LoadContext ctx("scenes/test.json");
        host::FieldsOf<CameraMain>().Read(main, host::Json::parse(text), ctx);
        return std::pair{main.gameState, main.failState};
    };
    const auto [gameState, failState] = read(R"({
        "gameState": {"localPosition": [0, 8.5, -7.5], "localRotation": [42, 0, 0], "fov": 60,
                      "duration": 0.6, "ease": "InOutSine"},
        "failState": {"localPosition": [4, 9, -5.5], "localRotation": [48, -36, 0], "fov": 55,
                      "duration": 1.2, "ease": "OutBack"}})");
    EXPECT_EQ(gameState.localPosition, host::Vec3(0.0f, 8.5f, -7.5f));
    EXPECT_EQ(gameState.ease, host::Ease::InOutSine);
    EXPECT_EQ(failState.localRotation, host::Vec3(48.0f, -36.0f, 0.0f));
    EXPECT_FLOAT_EQ(failState.duration, 1.2f);
    EXPECT_EQ(failState.ease, host::Ease::OutBack);

    // Each entry spoils one thing in the failure pose: an unknown ease, an ease that is no string,
    // a field of view of 0, a negative duration and a missing one.
    const struct {
        const char* failState;
        const char* field;
        const char* problem;
    } bad[] = {
        {R"({"localPosition": [0,0,0], "localRotation": [0,0,0], "fov": 55, "duration": 1, "ease": "Wobbly"})",
         "failState.ease", "unknown ease \"Wobbly\""},
        {R"({"localPosition": [0,0,0], "localRotation": [0,0,0], "fov": 55, "duration": 1, "ease": 3})",
         "failState.ease", "name of an ease"},
        {R"({"localPosition": [0,0,0], "localRotation": [0,0,0], "fov": 0, "duration": 1, "ease": "Linear"})",
         "failState.fov", "between 0 and 180"},
        {R"({"localPosition": [0,0,0], "localRotation": [0,0,0], "fov": 55, "duration": -1, "ease": "Linear"})",
         "failState.duration", "negative"},
        {R"({"localPosition": [0,0,0], "localRotation": [0,0,0], "fov": 55, "ease": "Linear"})",
         "failState.duration", "missing"},
    };
    // The game pose is valid in every case, so an error can only come from the failure pose.
    const std::string game =
        R"({"localPosition": [0,0,0], "localRotation": [0,0,0], "fov": 60, "duration": 1, "ease": "Linear"})";
    for (const auto& c : bad) {
        SCOPED_TRACE(c.failState);
        const std::string text =
            std::string(R"({"gameState": )") + game + R"(, "failState": )" + c.failState + "}";
        try {
            read(text.c_str());
            // Reached only when read did not throw. It records the failure without ending the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const host::AssetError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("scenes/test.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace balltest
