// Base's sequences: unscaled time on the "UI" layer, the per-object bookkeeping, the building blocks
// Delay and OnFinish, and the kill when the object is deactivated or destroyed.
#include <gtest/gtest.h>

#include "base_fixture.h"
#include "host/core/layers.h"
#include "host/core/time.h"

namespace coretest {
namespace {

using host::Vec3;

// Both probes run the same sequence, a 0.2 s delay and then a 1 s move to x = 10. On the UI layer
// 0.7 s have passed, so the move is at 0.5 s and x is 5. In the world 0.35 s have passed, so it is
// at 0.15 s and x is 1.5.
TEST_F(BaseTest, ASequenceOnTheUiLayerIgnoresTheTimeScale) {
    Probe& ui = Make("button");
    ui.Object().SetLayer(host::Layers::NameToLayer("UI"));
    Probe& world = Make("ball");
    for (Probe* p : {&ui, &world}) {
        p->Sequence({p->Delay(0.2f), p->MoveX(10.0f, 1.0f)});
    }
    host::Time::SetTimeScale(0.5f);
    Frames(7);  // 0.7 s real time, 0.35 s scaled
    EXPECT_NEAR(ui.GetPositionX(), 5.0f, 1e-3f);
    EXPECT_NEAR(world.GetPositionX(), 1.5f, 1e-3f);
    EXPECT_TRUE(ui.sequences.front().IgnoresTimeScale());
    EXPECT_FALSE(world.sequences.front().IgnoresTimeScale());
}

TEST_F(BaseTest, StepsPlayInOrderAndACompletedSequenceLeavesTheList) {
    Probe& p = Make("mover");
    auto s = p.Sequence({p.MoveX(1.0f, 0.2f), p.OnFinish([this] { calls.push_back("middle"); }),
                         p.MoveY(2.0f, 0.2f), p.Delay(0.2f), p.OnFinish([this] { calls.push_back("end"); })})
                 .SetId("walk");
    EXPECT_TRUE(p.IsAnySequenceRunning());
    EXPECT_TRUE(p.ContainsSequence("walk"));
    // At 0.3 s the x move (0.2 s) is complete, "middle" has run and the y move is halfway to 2.
    Frames(3);
    EXPECT_EQ(calls, std::vector<std::string>{"middle"});
    EXPECT_NEAR(p.GetPositionX(), 1.0f, 1e-5f);
    EXPECT_NEAR(p.GetPositionY(), 1.0f, 1e-3f);
    // 0.7 s in total, one frame past the sequence's 0.6 s, so rounding in the summed frame times
    // cannot leave the end pending.
    Frames(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"middle", "end"}));
    EXPECT_EQ(p.GetPosition(), Vec3(1.0f, 2.0f, 0.0f));
    EXPECT_FALSE(s.Alive());
    EXPECT_FALSE(p.IsAnySequenceRunning());
    EXPECT_FALSE(p.ContainsSequence("walk"));
}

// Completing jumps to the end: x becomes 10 and the callback runs. Without it the object stays
// where 0.2 s of the move brought it, at x = 2. The second sequence has another id and must
// survive both ways.
TEST_F(BaseTest, KillSequenceCompletesOnlyWhenAsked) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "no complete");
        calls.clear();
        Probe& p = Make("p");
        p.Sequence({p.MoveX(10.0f, 1.0f), p.OnFinish([this] { calls.push_back("done"); })}).SetId("fly");
        auto other = p.Sequence({p.Delay(1.0f)}).SetId("other");
        Frames(2);
        p.KillSequence("fly", complete);
        EXPECT_EQ(calls.size(), complete ? 1u : 0u);
        EXPECT_NEAR(p.GetPositionX(), complete ? 10.0f : 2.0f, 1e-3f);
        EXPECT_FALSE(p.ContainsSequence("fly"));
        ASSERT_EQ(p.sequences.size(), 1u);
        EXPECT_EQ(p.sequences.front(), other);
        // Runs past the killed sequence's 1 s, to show that its callback comes neither late nor a
        // second time.
        Frames(10);
        EXPECT_EQ(calls.size(), complete ? 1u : 0u);
    }
}

// The kill in the callback changes the list while KillSequence is still going through it. Both "x"
// sequences must end up dead and "y" untouched.
TEST_F(BaseTest, KillSequenceTakesEveryMatchEvenWhenACallbackKillsAnother) {
    Probe& p = Make("p");
    auto a = p.Sequence({p.Delay(1.0f)}).SetId("x");
    p.Sequence({p.Delay(1.0f)}).SetId("y");
    // Completing the newest "x" kills the oldest one from inside the walk.
    auto b = p.Sequence({p.Delay(1.0f), p.OnFinish([&] { a.Kill(); })}).SetId("x");
    p.KillSequence("x", true);
    EXPECT_FALSE(a.Alive());
    EXPECT_FALSE(b.Alive());
    ASSERT_EQ(p.sequences.size(), 1u);
    EXPECT_EQ(p.sequences.front().Id(), "y");
}

TEST_F(BaseTest, PauseAndResumeByIdOrAll) {
    Probe& p = Make("p");
    // Each sequence moves its own axis by 1 per frame, so the three coordinates tell which of them
    // advanced.
    auto a = p.Sequence({p.MoveX(10.0f, 1.0f)}).SetId("a");
    auto b = p.Sequence({p.MoveY(10.0f, 1.0f)}).SetId("b");
    auto unnamed = p.Sequence({p.MoveZ(10.0f, 1.0f)});
    p.PauseSequence("a");
    p.PauseSequence("");  // matches no sequence, not the unnamed one
    Frames(2);
    EXPECT_FLOAT_EQ(p.GetPositionX(), 0.0f);
    EXPECT_NEAR(p.GetPositionY(), 2.0f, 1e-3f);
    EXPECT_NEAR(p.GetPositionZ(), 2.0f, 1e-3f);
    p.PauseSequences();
    Frames(2);
    EXPECT_NEAR(p.GetPositionY(), 2.0f, 1e-3f);
    EXPECT_TRUE(p.IsAnySequenceRunning());  // paused ones count
    // Resuming by id after a pause of all wakes that sequence alone: y goes from 2 to 3 while the
    // other two stay paused.
    p.ResumeSequence("b");
    Frames(1);
    EXPECT_NEAR(p.GetPositionY(), 3.0f, 1e-3f);
    EXPECT_TRUE(a.IsPaused());
    EXPECT_TRUE(unnamed.IsPaused());
    p.ResumeSequences();
    Frames(1);
    EXPECT_NEAR(p.GetPositionX(), 1.0f, 1e-3f);
    EXPECT_FALSE(b.IsPaused());

    // Unknown ids are ignored: all three sequences are still listed afterwards.
    p.KillSequence("missing", false);
    p.ResumeSequence("missing");
    EXPECT_FALSE(p.ContainsSequence("missing"));
    EXPECT_FALSE(p.ContainsSequence(""));
    EXPECT_EQ(p.sequences.size(), 3u);
}

// Each callback records its name on completion, so the order of the calls is the order of the
// kills.
TEST_F(BaseTest, KillSequencesStopsEverythingNewestFirst) {
    Probe& p = Make("p");
    for (const char* name : {"first", "second", "third"}) {
        p.Sequence({p.Delay(1.0f), p.OnFinish([this, name] { calls.push_back(name); })});
    }
    p.KillSequences(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_TRUE(p.sequences.empty());
    EXPECT_EQ(host::Tweens::AliveSequences(), 0u);
}

// The follower is added while KillSequences is at work. It must be neither killed in the same pass
// nor dropped from the list, or the object would lose track of a live sequence.
TEST_F(BaseTest, ASequenceStartedByACompletingCallbackStaysListed) {
    Probe& p = Make("p");
    host::SequenceHandle follower;
    p.Sequence({p.Delay(1.0f), p.OnFinish([&] { follower = p.Sequence({p.Delay(1.0f)}); })});
    p.KillSequences(true);
    ASSERT_TRUE(follower.Alive());
    ASSERT_EQ(p.sequences.size(), 1u);
    EXPECT_EQ(p.sequences.front(), follower);
    // 1.1 s, enough for the follower's 1 s delay to end and take it off the list.
    Frames(11);
    EXPECT_TRUE(p.sequences.empty());
}

TEST_F(BaseTest, DeactivationKillsSequencesWhereTheyAreWithoutCallbacks) {
    Probe& p = Make("p");
    p.Sequence({p.MoveX(10.0f, 1.0f), p.OnFinish([this] { calls.push_back("done"); })});
    p.Sequence({p.Delay(0.1f), p.OnFinish([this] { calls.push_back("later"); })})
        .SetLoops(host::kEndlessLoops);
    Frames(3);
    const float x = p.GetPositionX();
    // The endless sequence has already called back during the first frames. Clearing here leaves
    // only calls made by the deactivation or after it.
    calls.clear();
    p.Deactivate();
    EXPECT_TRUE(p.sequences.empty());
    EXPECT_EQ(host::Tweens::AliveSequences(), 0u);
    // Activating again must not revive anything: in the 2 s that follow, x stays where the kill
    // left it.
    p.Activate();
    Frames(20);
    EXPECT_FLOAT_EQ(p.GetPositionX(), x);
    EXPECT_TRUE(calls.empty());
}

// Only the parent is destroyed; the child goes with it, and its half-done move must end without
// the callback.
TEST_F(BaseTest, DestroyingTheObjectKillsItsSequences) {
    Probe& parent = Make("parent");
    Probe& child = Make("child", &parent.GetTransform());
    child.Sequence({child.MoveX(10.0f, 1.0f), child.OnFinish([this] { calls.push_back("done"); })});
    Frames(2);
    engine.Destroy(parent.Object());
    Frames(20);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(host::Tweens::AliveSequences(), 0u);
}

TEST_F(BaseTest, ASubclassReactionCallingTheBaseOneStillKills) {
    struct Screen : Tessel::Core::Base {
        int disabled = 0;
        void OnDisable() override {
            ++disabled;
            // Hands on to the base reaction, so that an override adds to the handling of
            // deactivation instead of replacing it.
            Base::OnDisable();
        }
    };
    auto& s = engine.CreateObject("screen").AddComponent<Screen>();
    s.Sequence({s.Delay(1.0f)});
    s.Deactivate();
    EXPECT_EQ(s.disabled, 1);
    EXPECT_FALSE(s.IsAnySequenceRunning());
}

}  // namespace
}  // namespace coretest
