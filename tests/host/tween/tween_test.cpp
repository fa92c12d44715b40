/*
 * Drives tweens through the static Tweens interface and checks what reaches the setters, the
 * handles and the log. A test starts tweens over its own local variables, then moves time by hand
 * with Frames or a direct Tweens::Update, so values change only when the test steps time. The
 * lambdas capture those locals by reference, so the locals have to be declared before the tween
 * and still exist at each step. The last test also clears the engine's motion state before each
 * step and reads back the frame rate that the step asked for.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <memory>
#include <stdexcept>
#include <utility>

#include "host/core/handle.h"
#include "host/core/motion.h"
#include "tween_fixture.h"

namespace host::testing {
namespace {

using TweenValueTest = TweenTest;

TEST_F(TweenValueTest, FloatTweenReadsItsStartAtTheFirstUpdateAndEndsExactlyOnItsEndValue) {
    float x = 0.0f;
    int reads = 0;
    auto tween = Tweens::Float(
        [&] {
            ++reads;
            return x;
        },
        [&](float v) { x = v; }, 10.0f, 1.0f);
    // Halfway from 5 to 10 gives 7.5 in the next frame; a start read at creation would be 0 and
    // give 5.
    x = 5.0f;  // changed after creation: the start is read when playing begins
    EXPECT_EQ(reads, 0);
    Frames(1, 0.5f);
    EXPECT_EQ(reads, 1);
    EXPECT_FLOAT_EQ(x, 7.5f);
    // 0.5 + 0.6 passes the one second duration, so the value has to stop at 10 and not run on to
    // 10.5.
    Frames(1, 0.6f);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FALSE(tween.Alive());  // killed automatically once complete
    EXPECT_EQ(reads, 1);
}

TEST_F(TweenValueTest, VectorAndColourTweensInterpolateEveryComponent) {
    glm::vec3 position(0.0f, 2.0f, -4.0f);
    glm::vec4 colour(1.0f, 0.0f, 0.0f, 1.0f);
    Tweens::Vector([&] { return position; }, [&](const glm::vec3& v) { position = v; }, {4.0f, 2.0f, 0.0f},
                   2.0f);
    Tweens::Color([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, {0.0f, 1.0f, 0.0f, 0.0f},
                  2.0f);
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.y, 2.0f);
    EXPECT_FLOAT_EQ(position.z, -3.0f);
    EXPECT_FLOAT_EQ(colour.r, 0.75f);
    EXPECT_FLOAT_EQ(colour.g, 0.25f);
    EXPECT_FLOAT_EQ(colour.a, 0.75f);
}

TEST_F(TweenValueTest, RotationTakesTheShorterArcAndEndsOnTheGivenQuaternion) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    glm::quat rotation = glm::angleAxis(glm::radians(10.0f), up);
    // 10 degrees to 340 degrees: the short way goes down through 0, not up through 180.
    const glm::quat end = glm::angleAxis(glm::radians(340.0f), up);
    Tweens::Rotation([&] { return rotation; }, [&](const glm::quat& q) { rotation = q; }, end, 1.0f);
    Frames(1, 0.5f);
    // From 10 degrees down to -20 (the same as 340) the middle is -5. The dot product is compared
    // without its sign because q and -q are the same rotation.
    const glm::quat expectedMid = glm::angleAxis(glm::radians(-5.0f), up);
    EXPECT_NEAR(std::abs(glm::dot(rotation, expectedMid)), 1.0f, 1e-5f);
    Frames(1, 0.5f);
    // Here the sign does count. The end has w = cos 170°, which is negative, while the start has w
    // = cos 5°, so the short arc needs one of them negated, yet the last value must be the
    // quaternion as given.
    EXPECT_FLOAT_EQ(rotation.w, end.w);
    EXPECT_FLOAT_EQ(rotation.y, end.y);
}

TEST_F(TweenValueTest, ValueTweenCallsItsSetterFromTheGivenStartWithTheEase) {
    std::vector<float> values;
    Tweens::Value(1.0f, 0.0f, 0.4f, [&](float v) { values.push_back(v); }).SetEase(Ease::InQuad);
    // InQuad squares the progress: at 0.25 it gives 0.0625 and at 0.5 it gives 0.25, so a tween
    // falling from 1 to 0 reads 0.9375 and then 0.75.
    Frames(4, 0.1f);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_FLOAT_EQ(values[0], 1.0f - 0.0625f);
    EXPECT_FLOAT_EQ(values[1], 0.75f);
    EXPECT_FLOAT_EQ(values[3], 0.0f);
}

TEST_F(TweenValueTest, OutBackOvershootsTheEndValueOnTheWay) {
    float scale = 0.0f;
    float peak = 0.0f;
    Tweens::Float([&] { return scale; },
                  [&](float v) {
                      scale = v;
                      // The peak is kept because the overshoot happens between the ends and is
                      // gone again by the last frame.
                      peak = std::max(peak, v);
                  },
                  1.0f, 0.3f)
        .SetEase(Ease::OutBack);
    Frames(30, 0.01f);
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(scale, 1.0f);
}

TEST_F(TweenValueTest, ZeroDurationJumpsToTheEndOnTheFirstUpdate) {
    float x = 3.0f;
    bool completed = false;
    Tweens::Float([&] { return x; }, [&](float v) { x = v; }, 8.0f, 0.0f).OnComplete([&] {
        completed = true;
    });
    // Creating the tween writes nothing, even with no duration. The jump waits for an update, and
    // one with a delta of zero is enough.
    EXPECT_FLOAT_EQ(x, 3.0f);
    Frames(1, 0.0f);
    EXPECT_FLOAT_EQ(x, 8.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenValueTest, LoopsOnATweenRestartOrYoyo) {
    std::vector<float> restart;
    std::vector<float> yoyo;
    Tweens::Value(0.0f, 1.0f, 0.2f, [&](float v) { restart.push_back(v); }).SetLoops(2, LoopType::Restart);
    Tweens::Value(0.0f, 1.0f, 0.2f, [&](float v) { yoyo.push_back(v); }).SetLoops(2, LoopType::Yoyo);
    // Two loops of 0.2 seconds take four frames; the fifth must add no call. The frame that lands
    // on the loop boundary reports the end of the finished loop, 1, and not the start of the next
    // one.
    Frames(5, 0.1f);
    EXPECT_EQ(restart, (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f}));
    EXPECT_EQ(yoyo, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
}

TEST_F(TweenValueTest, IgnoringTheTimeScaleFollowsUnscaledTime) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; });
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetIgnoreTimeScale();
    // Each frame is 0.25 seconds unscaled and 0.125 scaled, so two frames make 0.5 and 0.25.
    Frames(2, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST_F(TweenValueTest, PauseHoldsAndPlayResumesWhereItStood) {
    float x = 0.0f;
    auto tween = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { x = v; });
    Frames(1, 0.25f);
    tween.Pause();
    EXPECT_TRUE(tween.IsPaused());
    EXPECT_FALSE(tween.IsPlaying());
    // These frames add up to 0.75 seconds. If paused time were counted, the tween would be
    // finished after Play instead of standing at 0.5.
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    tween.Play();
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenValueTest, NegativeAndNonFiniteDeltasDoNotMoveTime) {
    float x = 0.0f;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { x = v; });
    Frames(1, 0.5f);
    Tweens::Update(-1.0f, -1.0f);
    // A NaN added to the elapsed time would stay there for good, so such a delta has to be dropped
    // before the addition.
    Tweens::Update(std::nanf(""), std::nanf(""));
    EXPECT_FLOAT_EQ(x, 0.5f);
}

TEST_F(TweenValueTest, AutoKillOffKeepsAFinishedTweenAliveAndComplete) {
    float x = 0.0f;
    int kills = 0;
    auto tween =
        Tweens::Value(0.0f, 1.0f, 0.1f, [&](float v) { x = v; }).SetAutoKill(false).OnKill([&] { ++kills; });
    // The first frame completes the tween and the other two find it finished. It stays alive until
    // Kill, and OnKill has run once in total.
    Frames(3, 0.1f);
    EXPECT_TRUE(tween.Alive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Kill();
    EXPECT_EQ(kills, 1);
}

// Something a tween can be bound to, destroyed by the test.
struct Target : Trackable {
    float value = 0.0f;
};

TEST_F(TweenValueTest, ATweenWhoseTargetDiedIsKilledWithoutWritingIntoIt) {
    auto target = std::make_unique<Target>();
    int writes = 0;
    int kills = 0;
    // The closures hold a bare pointer that dangles once the target is reset. Only the handle
    // given to SetTarget lets the update notice this, so it must be checked before either closure
    // is called.
    Target* raw = target.get();
    auto tween = Tweens::Float([raw] { return raw->value; },
                               [&writes, raw](float v) {
                                   ++writes;
                                   raw->value = v;
                               },
                               1.0f, 1.0f)
                     .SetTarget(target->HandleId())
                     .OnKill([&] { ++kills; });
    Frames(1, 0.1f);
    EXPECT_EQ(writes, 1);
    target.reset();
    Frames(1, 0.1f);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(tween.Alive());
    EXPECT_EQ(kills, 1);
}

TEST_F(TweenValueTest, AThrowingSetterIsLoggedAndStopsOnlyThatCallWhenSafeModeIsOff) {
    int calls = 0;
    float last = 0.0f;
    Tweens::Value(0.0f, 1.0f, 0.3f, [&](float v) {
        // Only the first call throws. The tween then carries on, which gives three calls, one log
        // entry and the exact end value.
        if (++calls == 1) throw std::runtime_error("setter broke");
        last = v;
    });
    Frames(3, 0.1f);
    EXPECT_EQ(Log::Count(LogLevel::Error, "setter broke"), 1);
    ASSERT_FALSE(Log::Entries().empty());
    EXPECT_EQ(Log::Entries().front().module, "tween");
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(last, 1.0f);
}

TEST_F(TweenValueTest, SafeModeKillsATweenWhoseSetterThrows) {
    Tweens::Configure({.safeMode = true});
    int calls = 0;
    int kills = 0;
    auto tween = Tweens::Value(0.0f, 1.0f, 0.3f, [&](float) {
                     ++calls;
                     throw std::runtime_error("setter broke");
                 }).OnKill([&] { ++kills; });
    // The first frame throws and kills the tween, so the other two frames make no call and log
    // nothing more.
    Frames(3, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(tween.Alive());
    EXPECT_EQ(Log::Count(LogLevel::Error, "setter broke"), 1);
}

// Starts a tween when the setter holding it is destroyed, as a captured handle's destructor might.
class StartsATweenWhenDestroyed {
  public:
    explicit StartsATweenWhenDestroyed(float* value) : value_(value) {}
    // Declaring the move constructor removes the copy, so Tweens::Value must accept a setter that
    // can only be moved. The source is set to null; otherwise each moved-from temporary would
    // start a tween of its own when destroyed.
    StartsATweenWhenDestroyed(StartsATweenWhenDestroyed&& other) noexcept
        : value_(std::exchange(other.value_, nullptr)) {}
    StartsATweenWhenDestroyed& operator=(StartsATweenWhenDestroyed&&) = delete;
    ~StartsATweenWhenDestroyed() {
        // The pointer is copied into the lambda, since capturing this would leave it pointing at
        // an object that is going away.
        if (value_) Tweens::Value(0.0f, 1.0f, 0.2f, [value = value_](float v) { *value = v; });
    }
    void operator()(float) const {}

  private:
    float* value_;
};

TEST_F(TweenValueTest, ASetterDestroyedWithItsTweenMayStartAnother) {
    float value = -1.0f;
    auto first = Tweens::Value(0.0f, 1.0f, 1.0f, StartsATweenWhenDestroyed(&value));
    Frames(1, 0.1f);
    first.Kill();
    EXPECT_FALSE(first.Alive());
    // The one alive is the replacement, started from inside the destruction of the first tween's
    // setter. The tween storage must therefore stand being added to while it is removing an entry.
    EXPECT_EQ(Tweens::AliveTweens(), 1u);
    Frames(2, 0.1f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(Tweens::AliveTweens(), 0u);
}

TEST_F(TweenValueTest, ATweenWithoutSetterIsRefusedWithAnError) {
    auto tween = Tweens::Float([] { return 0.0f; }, nullptr, 1.0f, 1.0f);
    // A refused tween still returns a handle, one that is not alive, so the caller gets a log
    // entry and no exception.
    EXPECT_FALSE(tween.Alive());
    EXPECT_EQ(Log::Count(LogLevel::Error, "getter and a setter"), 1);
}

}  // namespace
}  // namespace host::testing

namespace host::testing {
namespace {

// What plays tells the frame loop how soon it wants the next frame: an ordinary tween every frame, a
// slow endless one at the rate it declared; a paused or finished one nothing.
TEST_F(TweenTest, PlayingTweensAskForFramesAtTheRateTheyDeclare) {
    const auto asked = [this](float seconds) {
        // Clearing the requests first makes the answer cover this single frame and nothing asked
        // for earlier.
        engine_.Context().motion = {};
        Frames(1, seconds);
        return Motion::Requested();
    };
    EXPECT_EQ(asked(0.1f), 0) << "nothing plays";
    float hinted = 0.0f, slid = 0.0f;
    const SequenceHandle hint = Tweens::Sequence()
                                    .Append(Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { hinted = v; }))
                                    .SetLoops(kEndlessLoops, LoopType::Yoyo)
                                    .SetFrameRate(20);
    EXPECT_EQ(hint.FrameRate(), 20);
    EXPECT_EQ(asked(0.1f), 20);
    Tweens::Value(0.0f, 1.0f, 0.3f, [&](float v) { slid = v; });
    EXPECT_EQ(asked(0.1f), Motion::EveryFrame) << "an ordinary tween wants every frame";
    // The tween has played 0.1 of its 0.3 seconds, so this step finishes it. It must still ask for
    // its last frame, or its end value could be shown late.
    EXPECT_EQ(asked(0.3f), Motion::EveryFrame) << "including the one it ends in";
    EXPECT_EQ(slid, 1.0f);
    EXPECT_EQ(asked(0.1f), 20) << "then the slow one alone";
    hint.Pause();
    EXPECT_EQ(asked(0.1f), 0) << "paused, it wants none";
    // The slow tween played for 0.6 seconds before the pause, so asking for fewer frames did not
    // keep it from moving.
    EXPECT_GT(hinted, 0.0f);
}

}  // namespace
}  // namespace host::testing
