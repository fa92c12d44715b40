// `quarro --screenshot FILE --frames N` in a real window (SDL's offscreen driver without a display,
// an X window under Xvfb): the pictures before and after the hole swallows the first obstacles and
// after the ball shatters, checked where a player would look. A headless run of the same input says
// where things stand; the picture must show them there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/app/runners.h"
#include "game/ball/camera_main.h"
#include "game/ball/player.h"
#include "game/hole/game_layers.h"
#include "game/hole/obstacle.h"
#include "game/session_fixture.h"
#include "host/app/command_line.h"
#include "host/app/input_script.h"
#include "host/app/script_player.h"
#include "host/core/screen.h"
#include "host/physics/rigidbody.h"
#include "host/render/camera.h"
#include "host/render/mesh_renderer.h"
#include "host/render/texture.h"

namespace apptest {
namespace {

using host::Color;
using host::Vec3;

// The count lives at file level because the handler is a plain function bound as a template
// argument, with no object to hold state. Expect zeroes it before the run and copies the result
// into Scene.
int swallowed = 0;
void CountSwallowed() {
    ++swallowed;
}

// The weights add up to 1, so white gives 1.0 and black 0.0; green counts for far more than blue.
float Luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}
// The largest gap in a single channel, so two colours of equal brightness but different hue still
// differ: (0.5, 0.5, 0.5) against (0.5, 0.2, 0.4) gives 0.3.
float Difference(Color a, Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Where things stand after the input's frames, seen through the game's camera.
struct Scene {
    Vec3 ball{0.0f};
    Vec3 hole{0.0f};
    // World positions of the obstacles still on the ObstacleOutHole layer when the run ends.
    std::vector<Vec3> standingObstacles;
    // World centres of the pieces that are active; empty while the ball is whole.
    std::vector<Vec3> pieces;
    bool broken = false;
    int swallowed = 0;
    // Relative to the camera's parent, so it can be compared directly with CameraMain's authored
    // poses.
    Vec3 cameraLocal{0.0f};
};

class WindowRenderTest : public quarro_test::SessionTest {
  protected:
    // The game after `frames` frames of `script`, headless; it stays loaded for the checks.
    Scene Expect(const std::string& script, int frames) {
        // Call Shoot before this: it needs session_ to be null, and it leaves the picture's size
        // in pictureSize_ for the projection here.
        const host::InputScript input = host::InputScript::Parse(script, "render.txt");
        Start();
        host::Screen::SetSize(pictureSize_.width, pictureSize_.height);  // as the window's picture
        swallowed = 0;
        // Subscribed only for the frames below and taken off again after them, so a later run in
        // the same process is not counted twice.
        Tessel::Events::ObstacleHitLayerChanger + Tessel::Bind<&CountSwallowed>();
        host::ScriptPlayer player(input);
        for (int frame = 0; frame < frames; ++frame) {
            // The input goes in before the frame that should see it. Frames count from 0, so a run
            // of 30 plays 0 to 29.
            player.Apply(session_->Engine(), frame);
            session_->Frame();
        }
        Tessel::Events::ObstacleHitLayerChanger - Tessel::Bind<&CountSwallowed>();
        Scene s;
        Quarro::Player* ball = Quarro::Player::GetInstance();
        s.ball = ball->GetPosition();
        s.broken = ball->IsBroken();
        s.hole = session_->Engine().Find("Hole")->GetTransform().Position();
        for (Quarro::Obstacle* o : session_->Engine().FindComponents<Quarro::Obstacle>()) {
            // Obstacles that have changed layer are left out, so the checks never look for one the
            // hole has taken.
            if (o->Object().Layer() == Quarro::GameLayers::ObstacleOutHole)
                s.standingObstacles.push_back(o->GetTransform().Position());
        }
        for (const auto& piece : ball->brokenParts) {
            // An empty handle has to be skipped before its object is asked for; an inactive piece
            // is not drawn and has no place in the picture.
            if (!piece || !piece->Object().ActiveInHierarchy()) continue;
            // A piece's origin is the ball's centre; its mesh is one octant of the ball.
            const auto* mesh = piece->Object().GetComponent<host::MeshRenderer>()->GetMesh();
            // The bounds centre is in the mesh's own space; TransformPoint carries it into the
            // world with the piece's current position and turn.
            s.pieces.push_back(piece->GetTransform().TransformPoint(mesh->GetBounds().Center()));
        }
        s.swallowed = swallowed;
        host::Camera* camera = host::Camera::Main();
        s.cameraLocal = camera->GetTransform().LocalPosition();
        // At and OnScreen project through this camera, so neither can be used before Expect has
        // run.
        camera_ = camera;
        return s;
    }

    // Pixel of a world point in the picture, through the headless run's camera.
    Color At(const host::Texture& picture, Vec3 world) {
        // A depth of zero or less means the point is behind the camera, where its projected x and
        // y say nothing. The check is an EXPECT because a fatal assertion cannot be used in a
        // function that returns a value.
        const Vec3 p = camera_->WorldToScreenPoint(world);
        EXPECT_GT(p.z, 0.0f);
        // A point off the picture reads the nearest edge pixel instead of going out of range: x =
        // -5 becomes 0, x = width becomes width - 1. Callers that need the point to be in view ask
        // OnScreen first.
        const int x = std::clamp(static_cast<int>(p.x), 0, picture.Width() - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, picture.Height() - 1);
        return picture.GetPixel(x, y);
    }
    // Fractions of the picture, 0 to 1 on both axes when the point is in view, with y growing
    // downwards. This keeps the position checks independent of the picture's size.
    host::Vec2 OnScreen(Vec3 world) const {
        const Vec3 p = camera_->WorldToScreenPoint(world);
        return {p.x / static_cast<float>(host::Screen::Width()),
                p.y / static_cast<float>(host::Screen::Height())};
    }

    // The same input through `quarro --screenshot FILE --frames N --input FILE`.
    std::unique_ptr<host::Texture> Shoot(const std::string& script, int frames, const std::string& name) {
        // The script, the picture and the windowed game's own data all go under this folder, so
        // the shot shares no saved progress with the headless run.
        const auto dir = dataDir_ / "window";
        std::filesystem::create_directories(dir);
        const auto scriptFile = dir / "input.txt";
        {
            // The inner scope closes the stream, which flushes the script to disk before Load
            // reads it back below.
            std::ofstream out(scriptFile);
            out << script;
        }
        const auto shot = dir / (name + ".png");
        const host::CommandLine cl = host::CommandLine::Parse(
            std::vector<std::string>{"--screenshot", shot.string(), "--frames", std::to_string(frames),
                                     "--input", scriptFile.string(), "--data-dir", (dir / "data").string()});
        const host::InputScript input = host::InputScript::Load(scriptFile);
        EXPECT_EQ(session_, nullptr) << "one game at a time: the shot plays a game of its own";
        // The run prints its summary to standard output; capturing it lets the frame count be
        // checked against the one asked for.
        testing::internal::CaptureStdout();
        const int code = Quarro::RunWindowed({cl, &input, dir / "data"});
        const std::string summary = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 0);
        EXPECT_NE(summary.find("\"frames\":" + std::to_string(frames)), std::string::npos) << summary;
        std::string error;
        // A failed load gives a null picture and a reason in error. The checks here do not stop
        // the test, so each caller asserts on the pointer before using it.
        auto picture = host::LoadPng(shot, &error);
        EXPECT_NE(picture, nullptr) << error;
        // QUARRO_RENDER_TEST_SHOTS=<folder> keeps the pictures for a look.
        if (const char* keep = std::getenv("QUARRO_RENDER_TEST_SHOTS"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        // Expect gives the headless screen this size, so a projected point lands on the matching
        // pixel of the picture.
        if (picture) pictureSize_.Set(picture->Width(), picture->Height());
        return picture;
    }

    // What every picture of the game shows: not blank, the ball drawn at the lower middle, the hole
    // dark where it cuts the road, the road around it.
    void ExpectThePlayfield(const host::Texture& picture, const Scene& s) {
        // Every eighth pixel is sampled and each channel cut to 16 steps, so faint shading hardly
        // adds colours. The three steps are packed into one number: (1.0, 0.5, 0.0) gives 15, 7,
        // 0, which is 0xF70.
        std::set<std::uint32_t> colours;
        for (int y = 0; y < picture.Height(); y += 8) {
            for (int x = 0; x < picture.Width(); x += 8) {
                const Color c = picture.GetPixel(x, y);
                colours.insert(static_cast<std::uint32_t>(c.r * 15) << 8 |
                               static_cast<std::uint32_t>(c.g * 15) << 4 |
                               static_cast<std::uint32_t>(c.b * 15));
            }
        }
        EXPECT_GE(colours.size(), 12u) << "a picture with hardly any colours is blank";

        // This sample is also the reference colour for the road beyond the hole below.
        const Color road = At(picture, s.hole + Vec3(0.0f, 0.0f, -2.8f));  // between the ball and the hole
        EXPECT_GT(Luminance(road), 0.45f) << "the road is lit";
        const Color pit = At(picture, s.hole);
        EXPECT_LT(Luminance(pit), 0.12f) << "the hole is dark where the road is cut";
        // Stricter than the two bounds above, which alone would allow a gap of 0.33 (0.45 against
        // 0.12).
        EXPECT_GT(Luminance(road) - Luminance(pit), 0.4f);
        // Three units past the hole's centre on the far side. The colours are compared, not only
        // the brightness, so a lit surface of another hue fails.
        const Color roadBeside = At(picture, s.hole + Vec3(0.0f, 0.0f, 3.0f));
        EXPECT_LT(Difference(roadBeside, road), 0.12f) << "the road goes on beyond the hole";
    }

    // Null until Expect runs; it belongs to the session that Expect started and is not owned here.
    host::Camera* camera_ = nullptr;
    host::ScreenSize pictureSize_;  // of the last shot
};

constexpr const char* Waiting = "# the start screen: nobody touches\n";
// Pressed and released without a drag, so the hole stays in the middle and clears the ball's way.
constexpr const char* StraightOn = "3 down 270 800\n6 up\n";
// The drags between press and release move the hole aside, so the obstacles stay standing and the
// ball runs into them.
constexpr const char* HoleAside = "3 down 270 800\n10 drag 100 0\n12 drag 100 0\n14 up\n";

TEST_F(WindowRenderTest, BeforeTheFirstTouchTheBallWaitsAtTheLowerMiddleBehindTheHoleAndTheObstacles) {
    const auto picture = Shoot(Waiting, 30, "ready");
    ASSERT_NE(picture, nullptr);
    const Scene s = Expect(Waiting, 30);
    // Checked first, because with no obstacles the count further down would fail without saying
    // why.
    ASSERT_FALSE(s.standingObstacles.empty());
    EXPECT_EQ(picture->Width(), host::Screen::DefaultWidth);
    EXPECT_EQ(picture->Height(), host::Screen::DefaultHeight);
    ExpectThePlayfield(*picture, s);

    const host::Vec2 ball = OnScreen(s.ball);
    EXPECT_NEAR(ball.x, 0.5f, 0.05f) << "in the middle";
    EXPECT_GT(ball.y, 0.58f) << "in the lower part";
    EXPECT_LT(ball.y, 0.85f);
    const Color road = At(*picture, s.hole + Vec3(0.0f, 0.0f, -2.8f));
    EXPECT_GT(Difference(At(*picture, s.ball), road), 0.25f) << "the ball stands out from the road";
    // An obstacle counts as seen when the pixel at its position differs from the road by more than
    // 0.2 in some channel.
    const int seen =
        static_cast<int>(std::count_if(s.standingObstacles.begin(), s.standingObstacles.end(),
                                       [&](Vec3 o) { return Difference(At(*picture, o), road) > 0.2f; }));
    EXPECT_GE(seen, 1) << "the first obstacle group is in sight";
}

TEST_F(WindowRenderTest, AfterTheHoleSwallowsTheFirstObstaclesTheBallRollsOnAndTheViewFollows) {
    const auto picture = Shoot(StraightOn, 300, "swallowed");
    ASSERT_NE(picture, nullptr);
    const Scene s = Expect(StraightOn, 300);
    ASSERT_FALSE(s.broken);
    // The headless run has to reach the expected state before the pixels mean anything, so these
    // are fatal assertions.
    ASSERT_GE(s.swallowed, 3) << "the hole in the middle swallowed the first group";
    // The ball is far down the road here, yet the checks below want it at the same place on screen
    // as before the start: that is how the camera's following is tested.
    ASSERT_GT(s.ball.z, 25.0f);
    ExpectThePlayfield(*picture, s);
    const host::Vec2 ball = OnScreen(s.ball);
    EXPECT_NEAR(ball.x, 0.5f, 0.05f);
    EXPECT_GT(ball.y, 0.58f);
    const Color road = At(*picture, s.hole + Vec3(0.0f, 0.0f, -2.8f));
    EXPECT_GT(Difference(At(*picture, s.ball), road), 0.25f);
}

TEST_F(WindowRenderTest, WhenTheBallShattersItsPiecesLieAroundAndTheCameraSwingsAway) {
    const auto picture = Shoot(HoleAside, 270, "shattered");
    ASSERT_NE(picture, nullptr);
    const Scene s = Expect(HoleAside, 270);
    ASSERT_TRUE(s.broken);
    ASSERT_FALSE(s.pieces.empty());
    // CameraMain sits on the camera's own object; its gameState is the pose during play, from
    // which the swing is measured.
    Quarro::CameraMain* main = camera_->Object().GetComponent<Quarro::CameraMain>();
    ASSERT_NE(main, nullptr);
    EXPECT_GT(glm::distance(s.cameraLocal, main->gameState.localPosition), 1.0f) << "the camera has swung";
    // Sampled beside the ball, half a unit below its centre and 1.5 behind it. The bound is lower
    // than the 0.45 in ExpectThePlayfield because the picture is dimmed.
    const Color road = At(*picture, s.ball + Vec3(0.0f, -0.5f, -1.5f));
    EXPECT_GT(Luminance(road), 0.3f) << "the road is lit, under the failure screen's dimming";
    const int seen = static_cast<int>(std::count_if(s.pieces.begin(), s.pieces.end(), [&](Vec3 p) {
        // The range test comes first: At would clamp a piece outside the picture to an edge pixel
        // and could count it as seen.
        const host::Vec2 at = OnScreen(p);
        return at.x > 0 && at.x < 1 && at.y > 0 && at.y < 1 && Difference(At(*picture, p), road) > 0.25f;
    }));
    EXPECT_GE(seen, 3) << "the pieces of the ball are in sight";
}

// Restores an environment variable when it goes.
class EnvironmentScope {
  public:
    // The value is copied before unsetenv, since the pointer from getenv may not survive a change
    // to the environment.
    explicit EnvironmentScope(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) value_ = v;
        unsetenv(name);
    }
    // Runs even when the test stops early. A variable that was not set at the start is left alone.
    ~EnvironmentScope() {
        if (value_) setenv(name_, value_->c_str(), 1);
    }

  private:
    // Only the pointer is kept, so the name must outlive the scope; the string literals used here
    // do.
    const char* name_;
    // Empty means the variable was not set, which is different from being set to an empty string.
    std::optional<std::string> value_;
};

TEST_F(WindowRenderTest, WithoutADisplayARunThatWaitsForTheWindowToCloseRefusesToStart) {
    // With X, Wayland and a forced SDL driver all removed, nothing on the machine running the test
    // can supply a display.
    EnvironmentScope display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    const auto dir = dataDir_ / "window";
    // No --frames is given, so nothing but closing the window would end this run.
    const host::CommandLine cl =
        host::CommandLine::Parse(std::vector<std::string>{"--data-dir", dir.string()});
    testing::internal::CaptureStderr();
    EXPECT_EQ(Quarro::RunWindowed({cl, nullptr, dir}), 1);
    const std::string message = testing::internal::GetCapturedStderr();
    // The refusal has to state the cause and name the option that works without a display.
    EXPECT_NE(message.find("no display"), std::string::npos) << message;
    EXPECT_NE(message.find("--headless"), std::string::npos) << message;
}

}  // namespace
}  // namespace apptest
