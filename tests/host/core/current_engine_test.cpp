// The current engine: the newest one unless another's frame, notification or scope is running; each
// engine has its own frame context and service slots.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "host/core/component.h"
#include "host/core/engine.h"
#include "host/core/frame_stage.h"
#include "host/core/service_slot.h"
#include "host/core/time.h"

namespace {

TEST(CurrentEngineTest, ANewerEngineHidesTheOlderOneUntilItEnds) {
    host::Engine outer;
    {
        host::Engine inner;
        // The inner engine became current just by being constructed; its end at the closing brace
        // hands the place back to the outer one.
        EXPECT_EQ(&host::Engine::Current(), &inner);
    }
    EXPECT_EQ(&host::Engine::Current(), &outer);
}

// Notes the engine current during its step.
class SeesEngine : public host::Component {
  public:
    // Stays null until the first Update, so a step that never ran fails the comparison too.
    const host::Engine* seen = nullptr;
    std::uint64_t frame = 0;

  protected:
    void Update() override {
        seen = &host::Engine::Current();
        // Time is static and answers for the current engine, so this number also tells whose clock
        // the step saw.
        frame = host::Time::FrameCount();
    }
};

TEST(CurrentEngineTest, AnEngineIsCurrentDuringItsFramesAndScopesAndThenGivesWayBack) {
    host::Engine first;
    auto& inFirst = first.CreateObject("a").AddComponent<SeesEngine>();
    host::Engine second;
    // The second engine is the newest here, yet each of these frames makes the first one current
    // while it runs and gives the place back at its end.
    for (int i = 0; i < 3; ++i) first.Frame(0.01f);
    second.Frame(0.01f);
    EXPECT_EQ(inFirst.seen, &first);
    EXPECT_EQ(inFirst.frame, 3u) << "the frame count is the first engine's own";
    EXPECT_EQ(&host::Engine::Current(), &second) << "given back after the frame";
    // The second engine has run one frame; the three of the first do not count here.
    EXPECT_EQ(host::Time::FrameCount(), 1u);
    {
        const host::Engine::Scope use(first);
        EXPECT_EQ(&host::Engine::Current(), &first);
        EXPECT_EQ(host::Time::FrameCount(), 3u);
    }
    EXPECT_EQ(&host::Engine::Current(), &second);
}

// Deriving from InstalledService gives the type its static Set, Get and IsSet, which work on the
// slot of the current engine. The text below is what a Get without a service stops with.
struct Greeter : host::InstalledService<Greeter> {
    static constexpr const char* kNotInstalled = "no Greeter installed: call Greeter::Set() at start-up\n";
    const char* name = "";
};

TEST(CurrentEngineTest, EachEngineHasItsOwnServices) {
    Greeter a, b;
    a.name = "a";
    b.name = "b";
    host::Engine first;
    // Set and Get name no engine, so the order matters: this goes to the first engine because the
    // second does not exist yet.
    Greeter::Set(&a);
    host::Engine second;
    EXPECT_FALSE(Greeter::IsSet());
    Greeter::Set(&b);
    EXPECT_STREQ(Greeter::Get().name, "b");
    // Makes the first engine current again, and with it the slot that still holds "a".
    const host::Engine::Scope use(first);
    EXPECT_STREQ(Greeter::Get().name, "a");
}

TEST(CurrentEngineDeathTest, EndingAnEngineOutOfCreationOrderStopsWithAMessage) {
    // The threadsafe style starts the test program anew for the dying part instead of only
    // forking, which is the sounder way when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto first = std::make_unique<host::Engine>();
            auto second = std::make_unique<host::Engine>();
            first.reset();
        },
        "host::Engine destroyed out of creation order");
}

TEST(CurrentEngineDeathTest, AMissingServiceStopsWithWhatToDo) {
    // Gives Get a current engine whose slot is empty, so that it is the missing service that stops
    // the program and not a missing engine.
    const host::Engine engine;
    EXPECT_DEATH(Greeter::Get(), "call Greeter::Set\\(\\) at start-up");
}

// Runs `act` in its Update.
class Acts : public host::Component {
  public:
    // Has to be set before the first frame, as calling an empty std::function throws.
    std::function<void(Acts&)> act;

  protected:
    void Update() override { act(*this); }
};

// Runs `act` in its render hook.
class ActingStage : public host::FrameStage {
  public:
    std::function<void()> act;
    void OnRender() override { act(); }
};

// One forbidden call: arrange prepares the engine so that its next frame makes the call, and
// message is a regular expression looked for in the error output. The name becomes part of the
// test's name, so it may hold only letters and digits.
struct BusyCase {
    const char* name;
    std::function<void(host::Engine&)> arrange;
    const char* message;
};

class BusyGuard : public ::testing::TestWithParam<BusyCase> {};

// What would corrupt a walk stops with a message saying what to do instead.
TEST_P(BusyGuard, StopsWithTheFix) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            host::Engine engine;
            GetParam().arrange(engine);
            engine.Frame(0.01f);
        },
        GetParam().message);
}

// Only handed to AddStage as the stage to be refused, so its act stays empty. It is global so that
// the hook can name it without a capture.
ActingStage g_stage;

INSTANTIATE_TEST_SUITE_P(
    Walks, BusyGuard,
    ::testing::Values(
        BusyCase{"AFrameInsideAFrame",
                 [](host::Engine& e) {
                     // Capturing the engine by reference is sound, as it lives until its frame has
                     // run.
                     e.CreateObject("a").AddComponent<Acts>().act = [&e](Acts&) { e.Frame(0.01f); };
                 },
                 "host::Engine::Frame: a frame of this engine is running; a step cannot run a frame"},
        BusyCase{"DestroyingTheSteppingComponentAtOnce",
                 [](host::Engine& e) {
                     host::GameObject& parent = e.CreateObject("parent");
                     // Destroying the parent would take the child with it, and with the child the
                     // component whose Update is still running.
                     e.CreateObject("child", &parent.GetTransform()).AddComponent<Acts>().act =
                         [&e, &parent](Acts&) { e.DestroyImmediate(parent); };
                 },
                 "\"parent\" holds the component whose step is running; use host::Destroy"},
        BusyCase{"AStageAddedFromAStageHook",
                 [](host::Engine& e) {
                     // Static because arrange returns before the frame runs; a local stage would
                     // be gone by the time the engine walks its stages.
                     static ActingStage stage;
                     stage.act = [&e] { e.AddStage(g_stage); };
                     e.AddStage(stage);
                 },
                 "host::Engine::AddStage: the walk of the frame stages is running; add and remove"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
