// The growth power-up on the fixed frame time: the meter's gain and drain, the effect's three parallel
// sequences and its end, a reset during the effect, and a new effect right after one ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/flow/world_fixture.h"
#include "game/hole/hole_increaser.h"
#include "game/hole/hole_opening_growth.h"
#include "host/render/material.h"
#include "host/ui/image.h"

namespace gametest {
namespace {

using Quarro::HoleIncreaser;
using Tessel::Events;

// Drives a HoleIncreaser through the ObstacleHitLayerChanger event and reads the results from its
// fields, a meter image, a rim material and two scene objects. A swallow adds increaseCoefficient
// to currentProgress, and passing frames drain it over timeToLose. Once the meter reaches 1,
// isIncreased is set and grow, pulse and run-down sequences run side by side; when the run-down
// ends, the hole shrinks and the colour fades. GamePreReset cuts all of this short. Timings are
// counted in frames of a sixtieth of a second.
class HoleIncreaserTest : public WorldTest {
  protected:
    // Builds the hole with its authored values set inside Spawn's callback. A timeToLose of 1e9 is
    // used by tests that want no drain: a frame then takes about 1.7e-11, too little to change a
    // float near 0.25.
    HoleIncreaser& Create(float coefficient, float timeToLose, float duration = 1.0f) {
        meter = &Make("Meter").AddComponent<host::Image>();
        glow = &Make("Glow");
        spark = &Make("Spark");
        // Both objects start switched off so that the effect's switching on is visible. Glow is in
        // both lists and spark just in objectToEnable, which lets tests tell the two lists apart
        // at the end of an effect.
        glow->SetActive(false);
        spark->SetActive(false);
        return Spawn<HoleIncreaser>("Hole", [&](HoleIncreaser& h) {
            h.increaseCoefficient = coefficient;
            h.timeToLose = timeToLose;
            h.effectDuration = duration;
            h.objectToEnable = {glow, spark};
            h.objectToDisable = {glow};
            h.imageProgress = meter;
            h.holeMaterial = &material;
        });
    }
    // Raises all n events within the current frame, so no drain comes between them.
    void Swallow(int n = 1) {
        for (int i = 0; i < n; ++i) Events::ObstacleHitLayerChanger.Call();
    }
    // The fallback of -1 lies outside the range of the effect, so a value that was never written
    // cannot pass for a written 0.
    float Saturation() { return material.GetFloat("_ColorSaturation", -1.0f); }

    host::Material material{"hole_rim"};
    host::Image* meter = nullptr;
    host::GameObject* glow = nullptr;
    host::GameObject* spark = nullptr;
};

struct GainCase {
    float coefficient;
    int swallows;     // one a frame, no drain
    int effectAfter;  // the swallow that starts the effect; 0: none does
};

class MeterGain : public HoleIncreaserTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(MeterGain, TheSwallowThatReachesAFullMeterStartsTheEffect) {
    const GainCase c = GetParam();
    // An effect of 100 seconds outlasts the loop, so glow is still on when it is checked at the
    // end.
    HoleIncreaser& h = Create(c.coefficient, 1e9f, 100.0f);
    int startedAt = 0;
    for (int i = 1; i <= c.swallows && startedAt == 0; ++i) {
        Swallow();
        // Read before the frame advances: the effect has to start inside the event call, not in a
        // later update.
        if (h.isIncreased) startedAt = i;
        Frames(1);
    }
    EXPECT_EQ(startedAt, c.effectAfter);
    EXPECT_EQ(glow->ActiveSelf(), c.effectAfter != 0);
}

// With 0.3 the meter stands at 0.9 after three swallows and passes 1 with the fourth, while four
// times 0.25 reaches 1 exactly. This covers both landing on the threshold and jumping over it; a
// coefficient of 0 never gets there.
INSTANTIATE_TEST_SUITE_P(Cases, MeterGain,
                         ::testing::Values(GainCase{0.25f, 8, 4}, GainCase{0.0f, 50, 0}, GainCase{1.0f, 3, 1},
                                           GainCase{0.3f, 8, 4}, GainCase{0.5f, 8, 2}));

TEST_F(HoleIncreaserTest, AnOverfullMeterShowsFullAndSwallowsDuringTheEffectDoNotCount) {
    HoleIncreaser& h = Create(0.3f, 1e9f, 1.0f);
    Swallow(3);
    EXPECT_NEAR(h.currentProgress, 0.9f, 1e-5f);
    EXPECT_FALSE(h.isIncreased);
    Swallow();  // 0.9 → 1.2
    EXPECT_TRUE(h.isIncreased);
    EXPECT_NEAR(h.currentProgress, 1.2f, 1e-5f);
    Frames(1);
    EXPECT_LE(h.currentProgress, 1.0f) << "the run-down has written its first value";
    EXPECT_GT(meter->FillAmount(), 0.95f);
    Frames(20);
    // About a third of the run-down has passed, so the meter has room again. Five swallows would
    // add 1.5 if they counted.
    const float before = h.currentProgress;
    Swallow(5);
    EXPECT_FLOAT_EQ(h.currentProgress, before);
}

TEST_F(HoleIncreaserTest, AHalfMeterDrainsInOneSecondWithTwoSecondsToLose) {
    HoleIncreaser& h = Create(0.5f, 2.0f);
    Swallow();
    Frames(30);
    EXPECT_NEAR(h.currentProgress, 0.25f, 1e-4f);
    EXPECT_NEAR(meter->FillAmount(), 0.25f, 1e-4f);
    // A frame drains 1/120 of the meter. After 59 frames 0.5 - 59/120 = 0.008 is left; after 61
    // the sum would be negative, and the meter must stop at exactly 0.
    Frames(29);
    EXPECT_GT(h.currentProgress, 0.0f);
    Frames(2);
    EXPECT_EQ(h.currentProgress, 0.0f);
    EXPECT_EQ(meter->FillAmount(), 0.0f);
}

TEST_F(HoleIncreaserTest, WithNoTimeToLoseOnlySwallowsOfOneFrameAddUp) {
    HoleIncreaser& h = Create(0.5f, 0.0f);
    Swallow();
    Frames(1);
    EXPECT_EQ(h.currentProgress, 0.0f);
    Swallow();
    // Dividing a step of 0 by a timeToLose of 0 would give no number at all, and that would fail
    // the comparison with 0 below.
    Frames(1, 0.0f);  // a frame without time drains as well
    EXPECT_EQ(h.currentProgress, 0.0f);
    Swallow(2);
    EXPECT_TRUE(h.isIncreased);
}

TEST_F(HoleIncreaserTest, TheEffectGrowsPulsesRunsDownThenShrinksAndSwitchesOff) {
    HoleIncreaser& h = Create(1.0f, 1e9f, 1.0f);
    Swallow();
    EXPECT_TRUE(glow->ActiveSelf());
    EXPECT_TRUE(spark->ActiveSelf());
    // The extremes start at the opposite ends, so the samples taken in the loop have to move them
    // for the checks to pass.
    float largest = 0.0f, lowSaturation = 1.0f, highSaturation = 0.0f;
    for (int f = 1; f <= 12; ++f) {  // 0.2 s
        Frames(1);
        largest = std::max(largest, h.GetScaleX());
    }
    EXPECT_NEAR(h.GetScaleX(), 1.5f, 1e-4f);
    EXPECT_NEAR(h.GetScaleY(), 1.5f, 1e-4f);
    EXPECT_GT(largest, 1.5f) << "it overshoots on the way (out-back)";
    for (int f = 13; f <= 54; ++f) {  // to 0.9 s
        Frames(1);
        lowSaturation = std::min(lowSaturation, Saturation());
        highSaturation = std::max(highSaturation, Saturation());
        if (f == 30) {
            // Frame 30 is half of the one-second effect. The tolerance of 0.03 allows for slightly
            // less than two frames of run-down.
            EXPECT_NEAR(h.currentProgress, 0.5f, 0.03f) << "a linear run-down";
        }
    }
    EXPECT_LT(lowSaturation, 0.1f);
    EXPECT_GT(highSaturation, 0.9f);
    EXPECT_TRUE(h.isIncreased);
    EXPECT_FLOAT_EQ(h.GetScaleX(), 1.5f);

    // Frame 62 is just past the end, early enough to catch the shrink between 1.5 and 1.
    Frames(8);  // past 1 s: the end
    EXPECT_FALSE(h.isIncreased);
    EXPECT_FALSE(h.ContainsSequence(HoleIncreaser::PulseId));
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_TRUE(spark->ActiveSelf()) << "only objectToDisable is switched off";
    EXPECT_LT(h.GetScaleX(), 1.5f);
    EXPECT_GT(h.GetScaleX(), 1.0f);
    // Twelve further frames let both the shrink and the fade finish, after which no sequence may
    // remain.
    Frames(12);
    EXPECT_FLOAT_EQ(h.GetScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(Saturation(), 0.0f);
    EXPECT_EQ(h.currentProgress, 0.0f);
    EXPECT_TRUE(h.sequences.empty());
    Swallow();
    EXPECT_TRUE(h.isIncreased) << "the meter counts again";
}

TEST_F(HoleIncreaserTest, AResetDuringTheEffectPutsEverythingBackAtOnceForGood) {
    HoleIncreaser& h = Create(1.0f, 1e9f, 1.0f);
    Swallow();
    Frames(20);
    Events::GamePreReset.Call();
    EXPECT_FALSE(h.isIncreased);
    EXPECT_EQ(h.currentProgress, 0.0f);
    EXPECT_EQ(h.GetScale(), host::Vec3(1.0f));
    EXPECT_EQ(Saturation(), 0.0f);
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_TRUE(spark->ActiveSelf()) << "objectToEnable is left alone";
    // Two seconds are longer than the whole effect, so a sequence that survived the reset would
    // have written a scale, saturation or progress by then.
    Frames(120);
    EXPECT_EQ(h.GetScale(), host::Vec3(1.0f));
    EXPECT_EQ(Saturation(), 0.0f);
    EXPECT_FALSE(h.isIncreased);
    EXPECT_EQ(meter->FillAmount(), 0.0f);
}

TEST_F(HoleIncreaserTest, ANewEffectRightAfterOneEndedRunsBesideItsShrinkAndFade) {
    HoleIncreaser& h = Create(1.0f, 1e9f, 1.0f);
    Swallow();
    while (h.isIncreased) Frames(1);
    // Three frames into the shrink, so the next effect starts while the old one is still writing
    // to scale and saturation.
    Frames(3);
    Swallow();
    EXPECT_TRUE(h.isIncreased);
    EXPECT_EQ(h.sequences.size(), 5u) << "the old run-down's shrink and the fade, and the new three";
    Frames(18);  // 0.3 s: the old ones and the new grow are done
    // The pulse and the new run-down are left. The old shrink and the new grow both write the
    // scale, and the 1.5 checked next shows that the grow has the last word.
    EXPECT_EQ(h.sequences.size(), 2u);
    EXPECT_NEAR(h.GetScaleX(), 1.5f, 1e-4f);
    EXPECT_TRUE(h.ContainsSequence(HoleIncreaser::PulseId));
}

TEST_F(HoleIncreaserTest, AuthoredValuesAreBroughtIntoRange) {
    // Not spawned into a scene: the clamping works on the fields alone. The coefficient is held to
    // 0 to 1, and both times are raised to at least 0.
    HoleIncreaser h;
    h.increaseCoefficient = 1.7f;
    h.timeToLose = -2.0f;
    h.effectDuration = -1.0f;
    h.ClampAuthoredValues();
    EXPECT_EQ(h.increaseCoefficient, 1.0f);
    EXPECT_EQ(h.timeToLose, 0.0f);
    EXPECT_EQ(h.effectDuration, 0.0f);
    h.increaseCoefficient = -0.5f;
    h.ClampAuthoredValues();
    EXPECT_EQ(h.increaseCoefficient, 0.0f);
}

// The road's opening widens with the enlarged hole, its parent's scale included.
TEST_F(HoleIncreaserTest, TheOpeningGrowsWithTheHolesWorldScale) {
    host::Material road{"road"};
    auto& holder = Make("HoleHolder");
    // The feed hangs below the holder so that its world scale includes the holder's. The null
    // entry in its material list has to be passed over without harm.
    auto& feed = Spawn<Quarro::HoleOpeningGrowth>(
        "Hole",
        [&](Quarro::HoleOpeningGrowth& g) {
            g.materials = {&road, nullptr};
        },
        &holder.GetTransform());
    Frames(1);
    // At world scale 1 the growth is a written 0, which the fallback of -1 tells apart from a
    // property never set.
    EXPECT_FLOAT_EQ(road.GetFloat("_HoleGrowth", -1.0f), 0.0f);
    feed.GetTransform().SetLocalScale(host::Vec3(1.5f));
    holder.GetTransform().SetLocalScale(host::Vec3(2.0f));
    Frames(1);
    // World scale is 1.5 * 2 = 3, and the growth is what exceeds 1, so 2. The local scale alone
    // would give 0.5.
    EXPECT_FLOAT_EQ(road.GetFloat("_HoleGrowth", -1.0f), 2.0f);
}

}  // namespace
}  // namespace gametest
