// The game state machine: every state against every trigger, the flags its subscribers see, and one
// attempt through the real command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/quarro_app.h"
#include "world_fixture.h"

namespace gametest {
namespace {

using Quarro::GameManager;
using Tessel::Bind;
using Tessel::Events;

// The defaulted equality lets EXPECT_EQ compare whole states, including those inside the pairs
// that FlagProbe records. Initialisers below rely on the field order started, failed, succeed.
struct Flags {
    bool started, failed, succeed;
    friend bool operator==(const Flags&, const Flags&) = default;
};
// Returns a copy of the three static answers, so a value recorded during an event keeps what held
// at that moment, however the game moves on.
Flags Now() {
    return {GameManager::IsGameStarted(), GameManager::IsGameFailed(), GameManager::IsGameSucceed()};
}
// Googletest uses this when an expectation fails; without it the message would show the raw bytes
// of the struct.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{started " << f.started << ", failed " << f.failed << ", succeed " << f.succeed << "}";
}

// The started flag stays true once an attempt has failed or succeeded, so only a reset leads back
// to all false. Reach relies on this when it replays a state from its flags.
constexpr Flags kReady{false, false, false};
constexpr Flags kPlaying{true, false, false};
constexpr Flags kFailed{true, true, false};
constexpr Flags kSucceeded{true, false, true};

// Selects flow events both from the in-process trace and from the executable's printed output. The
// order here does not matter: both users walk the recorded calls first and keep the call order.
const std::initializer_list<std::string_view> kFlowEvents = {"GamePreReset", "GamePostReset", "GameStart",
                                                             "GameFailed", "GameSucceed"};

// Records the flags that each game-flow event's subscribers see.
class FlagProbe : public host::Component {
  public:
    // One entry per heard event, in call order, with the flags read inside the handler rather than
    // after the trigger has finished.
    std::vector<std::pair<std::string, Flags>> seen;

  protected:
    // GamePostReset is not subscribed, so a reset adds one entry to `seen` although an EventTrace
    // records two events for it.
    void Awake() override {
        Events::GamePreReset + Bind<&FlagProbe::OnPreReset>(this);
        Events::GameStart + Bind<&FlagProbe::OnStart>(this);
        Events::GameFailed + Bind<&FlagProbe::OnFailed>(this);
        Events::GameSucceed + Bind<&FlagProbe::OnSucceed>(this);
    }
    // Must undo each subscription of Awake: WorldTest::TearDown destroys the objects and then
    // expects the subscriber counts it took before this probe was spawned.
    void OnDestroy() override {
        Events::GamePreReset - Bind<&FlagProbe::OnPreReset>(this);
        Events::GameStart - Bind<&FlagProbe::OnStart>(this);
        Events::GameFailed - Bind<&FlagProbe::OnFailed>(this);
        Events::GameSucceed - Bind<&FlagProbe::OnSucceed>(this);
    }

  private:
    void OnPreReset() { seen.emplace_back("GamePreReset", Now()); }
    void OnStart() { seen.emplace_back("GameStart", Now()); }
    void OnFailed() { seen.emplace_back("GameFailed", Now()); }
    void OnSucceed() { seen.emplace_back("GameSucceed", Now()); }
};

// All but RKey are raised by calling the event directly; RKey goes through the keyboard and a
// frame of the engine.
enum class Trigger { SceneLoaded, PointerDown, RKey, PlayerBroken, LevelFinished, Continue };

class GameManagerTest : public WorldTest {
  protected:
    // The base set-up comes first because it creates the engine that Spawn needs and takes the
    // subscriber baseline that tear-down checks against.
    void SetUp() override {
        WorldTest::SetUp();
        Spawn<GameManager>("GameManager");
        probe = &Spawn<FlagProbe>("Probe");
    }

    void Fire(Trigger trigger) {
        switch (trigger) {
            case Trigger::SceneLoaded:
                Events::SceneLoaded.Call();
                break;
            case Trigger::PointerDown:
                Events::PointerDown.Call();
                break;
            case Trigger::RKey:
                // Press and release both come before the frame, so the key counts as pressed even
                // when it is already up again, and no held key is left for a later trigger.
                host::Keyboard::Press(host::Key::R);
                host::Keyboard::Release(host::Key::R);
                Frames(1);
                break;
            case Trigger::PlayerBroken:
                Events::PlayerBroken.Call();
                break;
            case Trigger::LevelFinished:
                Events::LevelFinished.Call();
                break;
            case Trigger::Continue:
                Events::OnContinue.Call();
                break;
        }
    }
    // Replays the triggers that lead to `state`, starting from a reset. For kFailed that is
    // SceneLoaded, PointerDown, PlayerBroken. The tap has to precede the ending, since a tap after
    // a failure resets. The return type must stay void for ASSERT_EQ to compile.
    void Reach(Flags state) {
        Fire(Trigger::SceneLoaded);
        if (state.started) Fire(Trigger::PointerDown);
        if (state.failed) Fire(Trigger::PlayerBroken);
        if (state.succeed) Fire(Trigger::LevelFinished);
        ASSERT_EQ(Now(), state);
    }

    // Not owned: the component belongs to the engine's object and goes away with it in tear-down.
    FlagProbe* probe = nullptr;
};

// `name` becomes part of the test's name, so it must be unique and made of letters and digits.
// `events` is the complete expected list; an empty one means that the trigger calls no flow event.
struct TransitionCase {
    const char* name;
    Flags from;
    Trigger trigger;
    Flags to;
    std::vector<std::string> events;
};

const std::vector<std::string> kReset = {"GamePreReset", "GamePostReset"};

class Transitions : public GameManagerTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(Transitions, GoToTheStateAndCallTheEventsInOrder) {
    const TransitionCase& c = GetParam();
    Reach(c.from);
    // Created after Reach, because its constructor empties the record: the events that led to the
    // starting state stay out of the comparison.
    EventTrace trace;
    Fire(c.trigger);
    EXPECT_EQ(Now(), c.to);
    EXPECT_EQ(EventTrace::Of(kFlowEvents), c.events);
}

// Four states times six triggers give 24 rows. A tap starts from ready, does nothing while playing
// and resets after an ending. Continue only clears a failure, and calls no event. Failed and
// succeed do not exclude each other: finishing after a failure gives {true, true, true}. A
// repeated ending calls its event again with the flags unchanged.
INSTANTIATE_TEST_SUITE_P(
    AllStates, Transitions,
    ::testing::Values(
        TransitionCase{"ReadySceneLoaded", kReady, Trigger::SceneLoaded, kReady, kReset},
        TransitionCase{"ReadyTouch", kReady, Trigger::PointerDown, kPlaying, {"GameStart"}},
        TransitionCase{"ReadyR", kReady, Trigger::RKey, kReady, kReset},
        TransitionCase{"ReadyBroken", kReady, Trigger::PlayerBroken, {false, true, false}, {"GameFailed"}},
        TransitionCase{
            "ReadyFinished", kReady, Trigger::LevelFinished, {false, false, true}, {"GameSucceed"}},
        TransitionCase{"ReadyContinue", kReady, Trigger::Continue, kReady, {}},
        TransitionCase{"PlayingSceneLoaded", kPlaying, Trigger::SceneLoaded, kReady, kReset},
        TransitionCase{"PlayingTouch", kPlaying, Trigger::PointerDown, kPlaying, {}},
        TransitionCase{"PlayingR", kPlaying, Trigger::RKey, kReady, kReset},
        TransitionCase{"PlayingBroken", kPlaying, Trigger::PlayerBroken, kFailed, {"GameFailed"}},
        TransitionCase{"PlayingFinished", kPlaying, Trigger::LevelFinished, kSucceeded, {"GameSucceed"}},
        TransitionCase{"PlayingContinue", kPlaying, Trigger::Continue, kPlaying, {}},
        TransitionCase{"FailedSceneLoaded", kFailed, Trigger::SceneLoaded, kReady, kReset},
        TransitionCase{"FailedTouch", kFailed, Trigger::PointerDown, kReady, kReset},
        TransitionCase{"FailedR", kFailed, Trigger::RKey, kReady, kReset},
        TransitionCase{"FailedBroken", kFailed, Trigger::PlayerBroken, kFailed, {"GameFailed"}},
        TransitionCase{
            "FailedFinished", kFailed, Trigger::LevelFinished, {true, true, true}, {"GameSucceed"}},
        TransitionCase{"FailedContinue", kFailed, Trigger::Continue, kPlaying, {}},
        TransitionCase{"SucceededSceneLoaded", kSucceeded, Trigger::SceneLoaded, kReady, kReset},
        TransitionCase{"SucceededTouch", kSucceeded, Trigger::PointerDown, kReady, kReset},
        TransitionCase{"SucceededR", kSucceeded, Trigger::RKey, kReady, kReset},
        TransitionCase{
            "SucceededBroken", kSucceeded, Trigger::PlayerBroken, {true, true, true}, {"GameFailed"}},
        TransitionCase{"SucceededFinished", kSucceeded, Trigger::LevelFinished, kSucceeded, {"GameSucceed"}},
        TransitionCase{"SucceededContinue", kSucceeded, Trigger::Continue, kSucceeded, {}}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, OneAttemptRunsThroughTheEventsInOrderWithEachSubscriberSeeingTheNewFlags) {
    EventTrace trace;
    Fire(Trigger::SceneLoaded);
    Fire(Trigger::PointerDown);
    Fire(Trigger::PointerDown);  // while playing: nothing
    Fire(Trigger::PlayerBroken);
    Fire(Trigger::Continue);
    EXPECT_EQ(Now(), kPlaying);
    Fire(Trigger::PointerDown);  // playing again after the continue: nothing, no new GameStart
    Fire(Trigger::LevelFinished);
    Fire(Trigger::PointerDown);  // resets, does not start the next attempt
    EXPECT_EQ(Now(), kReady);
    Fire(Trigger::PointerDown);  // this one does

    // Nine triggers give eight events: the two resets count twice, while Continue and the two taps
    // during play add none.
    EXPECT_EQ(EventTrace::Of(kFlowEvents),
              (std::vector<std::string>{"GamePreReset", "GamePostReset", "GameStart", "GameFailed",
                                        "GameSucceed", "GamePreReset", "GamePostReset", "GameStart"}));
    // GamePreReset already sees kReady, so the flags are cleared before its subscribers run, even
    // straight after a success. GameSucceed sees failed as false because Continue cleared it.
    const std::vector<std::pair<std::string, Flags>> expected = {
        {"GamePreReset", kReady},    {"GameStart", kPlaying},  {"GameFailed", kFailed},
        {"GameSucceed", kSucceeded}, {"GamePreReset", kReady}, {"GameStart", kPlaying}};
    EXPECT_EQ(probe->seen, expected);
}

TEST_F(GameManagerTest, AnRKeyThatIsHeldDownResetsOnlyInTheFrameItWentDown) {
    Reach(kPlaying);
    // Reach has already caused one GamePreReset through SceneLoaded; a trace begun before it would
    // count 2.
    EventTrace trace;
    host::Keyboard::Press(host::Key::R);
    // The key goes down for the first frame and is merely held in the other two, so a reset per
    // held frame would count 3.
    Frames(3);
    host::Keyboard::Release(host::Key::R);
    EXPECT_EQ(EventTrace::Count("GamePreReset"), 1);
}

// The executable, headless, with a tap at frame 3 and R at frame 6.
class HeadlessCommandLine : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random suffix keeps runs at the same time from sharing a directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("quarro-flow-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        host::Log::SetEcho(false);
    }
    void TearDown() override {
        host::Log::SetEcho(true);
        // With an error code, remove_all reports a failed deletion there instead of throwing out
        // of tear-down.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Runs quarro with `args` and returns what it printed on stdout.
    std::string Run(std::vector<std::string> args, int* code) {
        // Takes the place of argv[0], the program name, ahead of the real arguments.
        args.insert(args.begin(), "quarro");
        std::vector<char*> argv;
        // The pointers lead into the strings of `args`, so `args` must not change or go away until
        // RunApp returns.
        for (std::string& a : args) argv.push_back(a.data());
        ::testing::internal::CaptureStdout();
        *code = Quarro::RunApp(static_cast<int>(argv.size()), argv.data());
        // Also ends the capture, so later output reaches the real stdout again.
        return ::testing::internal::GetCapturedStdout();
    }

    std::filesystem::path dir_;
};

TEST_F(HeadlessCommandLine, ATapThenRPrintsTheResetTheStartAndTheNextReset) {
    const std::filesystem::path script = dir_ / "input.txt";
    // The temporary stream closes at the end of this statement, so the script is completely
    // written before Run reads it.
    std::ofstream(script) << "3 down 270 800\n4 up\n6 key R\n";
    int code = -1;
    const std::string out = Run({"--headless", "--frames", "10", "--trace", "--input", script.string(),
                                 "--data-dir", (dir_ / "data").string()},
                                &code);
    ASSERT_EQ(code, 0) << out;

    std::vector<std::string> flow;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        for (std::string_view name : kFlowEvents) {
            // Only a line that matches in full counts, so other output and events outside
            // kFlowEvents are dropped.
            if (line == "event " + std::string(name)) flow.push_back(std::string(name));
        }
    }
    // The first reset pair comes from the launch, before any input; the tap gives GameStart and R
    // the second pair.
    EXPECT_EQ(flow, (std::vector<std::string>{"GamePreReset", "GamePostReset", "GameStart", "GamePreReset",
                                              "GamePostReset"}));
    // No input follows R, so the game is still ready when the ten frames are over.
    EXPECT_NE(out.find("\"state\":\"ready\""), std::string::npos) << out;
}

}  // namespace
}  // namespace gametest
