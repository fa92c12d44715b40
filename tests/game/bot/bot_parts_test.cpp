// The autoplay bot's parts on their own: the finger's limits, learning the drag scale, and which
// obstacles count as in the ball's way.
#include <gtest/gtest.h>

#include <vector>

#include "game/bot/bot_finger.h"
#include "game/bot/bot_planner.h"
#include "game/bot/steering_calibration.h"
#include "host/core/engine.h"
#include "host/input/surface.h"

namespace gametest {
namespace {

using Quarro::BotFinger;
using Quarro::BotPlanner;
using Quarro::ObstacleSighting;
using Quarro::SceneSighting;
using Quarro::SteeringCalibration;

// The fixture's finger grips at (270, 700), and its calls append pointer events to a list that the
// test owns, so what was sent can be compared with what was returned.
class Finger : public ::testing::Test {
  protected:
    std::vector<host::PointerInput> events;
    BotFinger finger{{270.0f, 700.0f}};
};

TEST_F(Finger, DragsOnlyWhileDownAndNeverFartherThanAFingerGoesInAFrame) {
    EXPECT_EQ(finger.Drag({10.0f, 0.0f}, events), host::Vec2(0.0f));
    EXPECT_TRUE(events.empty());
    finger.Press(events);
    // The request is 500 pixels long, so the limit applies. Drag returns what it really sent, and
    // callers must measure movement from that and not from their request.
    const host::Vec2 sent = finger.Drag({300.0f, -400.0f}, events);
    EXPECT_LE(glm::length(sent), BotFinger::MaxDragPixels);
    // Shortening has to keep the direction: 300 / -400 is -0.75, with some room for a ratio that
    // is not exact.
    EXPECT_NEAR(sent.x / sent.y, -0.75f, 0.05f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, host::PointerInput::Kind::Move);
    // Up the screen is toward smaller surface y.
    EXPECT_EQ(events[1].position, host::Vec2(270.0f + sent.x, 700.0f - sent.y));
}

// On a 1080 by 1920 screen the same drags still count one for one in surface pixels. Two drags of
// (5, 3) take the finger from (270, 700) to (280, 694), as y is flipped.
TEST_F(Finger, MovesAtASteadySpeedInSurfacePixelsWhateverTheWindowSize) {
    host::Engine engine;
    engine.Context().screen.Set(1080, 1920);
    finger.Press(events);
    EXPECT_EQ(finger.Drag({5.0f, 3.0f}, events), host::Vec2(5.0f, 3.0f));
    EXPECT_EQ(finger.Drag({5.0f, 3.0f}, events), host::Vec2(5.0f, 3.0f));
    EXPECT_EQ(finger.Drag({0.0f, 0.0f}, events), host::Vec2(0.0f));  // nothing to send
    // One press and two moves; the zero drag adds no event.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].position, host::Vec2(280.0f, 694.0f));
}

TEST_F(Finger, StopsAtTheSurfacesBorderAndAsksToGripAgain) {
    finger.Press(events);
    // The drags alternate between 40 and 41 pixels and ask for 810 in all, more than enough to end
    // at the margin from x = 270.
    for (int i = 0; i < 20; ++i) finger.Drag({40.0f + static_cast<float>(i % 2), 0.0f}, events);
    EXPECT_TRUE(finger.NeedsRegrip());
    EXPECT_EQ(finger.Position().x, host::Surface::Width - BotFinger::EdgeMargin);
    // Only a release and a new press bring the finger back to its starting grip, from where it can
    // drag again.
    finger.Release(events);
    finger.Press(events);
    EXPECT_FALSE(finger.NeedsRegrip());
    EXPECT_EQ(finger.Position(), host::Vec2(270.0f, 700.0f));
}

TEST(Calibration, LearnsEachAxisWithItsSignAndNotFromMovesStoppedAtTheBorder) {
    SteeringCalibration c;
    const host::Vec2 min(-4.0f, -2.0f), max(4.0f, 6.0f);
    EXPECT_FALSE(c.Known());
    // A probe heads for the side with more room. z = 5 is above the middle of -2 to 6, so it goes
    // down; x is exactly central and goes up.
    EXPECT_EQ(c.Probe({0.0f, 5.0f}, min, max),
              host::Vec2(SteeringCalibration::ProbePixels, -SteeringCalibration::ProbePixels));
    // x moved half a unit for 10 pixels; z ran into its border.
    c.Observe({10.0f, 10.0f}, {0.0f, 5.5f}, {0.5f, 6.0f}, min, max);
    EXPECT_FALSE(c.Known());
    // x is already learned, so its probe is zero and only z is still tried.
    EXPECT_EQ(c.Probe({0.5f, 6.0f}, min, max), host::Vec2(0.0f, -SteeringCalibration::ProbePixels));
    // Starting on the border is fine as long as the move leaves it: -0.6 units over -12 pixels
    // gives 0.05. The zero x drag leaves the earlier 0.5 / 10 = 0.05 untouched.
    c.Observe({0.0f, -12.0f}, {0.5f, 6.0f}, {0.5f, 5.4f}, min, max);
    ASSERT_TRUE(c.Known());
    EXPECT_FLOAT_EQ(c.UnitsPerPixel().x, 0.05f);
    EXPECT_FLOAT_EQ(c.UnitsPerPixel().y, 0.05f);
}

// A ball at z = 10 rolling at 7 units per second; the hole can come as near as z = 13.5.
SceneSighting Scene(std::vector<ObstacleSighting> obstacles) {
    SceneSighting s;
    s.phase = Quarro::PlayPhase::Playing;
    s.ball = {0.0f, 0.5f, 10.0f};
    s.ballRadius = 0.5f;
    s.holder = {0.0f, 0.0f, 15.0f};
    // Bounds are offsets from the holder, x first and then z, so the nearest reach is 15 - 1.5 =
    // 13.5.
    s.boundsMin = {-3.8f, -1.5f};
    s.boundsMax = {3.8f, 5.5f};
    s.holeRadius = 1.5f;
    s.obstacles = std::move(obstacles);
    return s;
}

ObstacleSighting At(float x, float z, host::Vec3 velocity = host::Vec3(0.0f)) {
    ObstacleSighting o;
    o.position = {x, 0.45f, z};
    o.halfExtent = {0.45f, 0.45f};
    o.velocity = velocity;
    return o;
}

// One obstacle, alone in the scene, and whether the planner should count it.
struct WayCase {
    const char* name;
    ObstacleSighting obstacle;
    bool inTheWay;
};

class InTheWay : public ::testing::TestWithParam<WayCase> {};

TEST_P(InTheWay, ObstaclesThatWouldTouchTheBall) {
    const SceneSighting scene = Scene({GetParam().obstacle});
    EXPECT_EQ(BotPlanner::InTheWay(scene, scene.obstacles[0], 7.0f), GetParam().inTheWay);
}

// An obstacle circling a pivot, its distance from the pivot being the radius of its ring.
ObstacleSighting Turning(float x, float z, host::Vec3 pivot) {
    ObstacleSighting o = At(x, z);
    o.turning = true;
    o.pivot = pivot;
    return o;
}

// Ball and obstacle touch within 0.5 + 0.45 = 0.95 sideways, yet 1.2 must still count, so the
// planner needs a margin. The ball covers the 10 units to z = 20 in about 1.43 s, in which a slide
// of 2 per second goes from x = -3 to about -0.14. A ring of radius 2.6 around x = 0 sweeps the
// path, while one of radius 0.5 around x = 3.5 stays between 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, InTheWay,
    ::testing::Values(WayCase{"Ahead", At(0.3f, 20.0f), true}, WayCase{"Beside", At(2.5f, 20.0f), false},
                      WayCase{"GrazingTheEdge", At(1.2f, 20.0f), true},
                      WayCase{"SlidingIntoThePath", At(-3.0f, 20.0f, {2.0f, 0.0f, 0.0f}), true},
                      WayCase{"SlidingAway", At(-3.0f, 20.0f, {-2.0f, 0.0f, 0.0f}), false},
                      WayCase{"SlidingAlongAheadOfTheBall", At(-3.0f, 20.0f, {1.0f, 0.0f, 6.5f}), true},
                      WayCase{"OnATurningRingAcrossThePath", Turning(2.6f, 20.0f, {0.0f, 0.0f, 20.0f}), true},
                      WayCase{"OnATurningRingBesideThePath", Turning(4.0f, 20.0f, {3.5f, 0.0f, 20.0f}),
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Planner, ChasesTheNearestObstacleThatCanStillBeTakenAndOtherwiseWaitsBeforeTheBall) {
    // z = 11 is too near for the hole; z = 16 and z = 25 are in the way and can be taken.
    const SceneSighting scene = Scene({At(0.0f, 25.0f), At(0.2f, 11.0f), At(0.1f, 16.0f), At(3.0f, 14.0f)});
    // The list is not in order of distance, so the choice cannot rest on position in it. The
    // obstacle at x = 3 is nearer than z = 16 but beside the path.
    const BotPlanner::Target target = BotPlanner::Choose(scene, 7.0f);
    EXPECT_TRUE(target.threat);
    EXPECT_EQ(target.point, host::Vec2(0.1f, 16.0f));

    // Neither obstacle is a threat: one is beside the path and the other, at z = 5, is already
    // behind the ball. The hole then waits at z = 14.25, just beyond its nearest reach.
    const BotPlanner::Target idle = BotPlanner::Choose(Scene({At(3.0f, 14.0f), At(0.0f, 5.0f)}), 7.0f);
    EXPECT_FALSE(idle.threat);
    EXPECT_EQ(idle.point.x, 0.0f);
    EXPECT_NEAR(idle.point.y, 15.0f - 1.5f + 0.75f, 1e-5f);
}

}  // namespace
}  // namespace gametest
