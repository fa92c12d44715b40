/*
 * Drives coroutine routines by calling Engine::Frame with fixed time steps and reads the order of
 * events from a log on the component. StartRoutine runs a body at once up to its first wait, and
 * later frames resume it when that wait is over. The tests also pin down stopping: a routine ends
 * with its object's deactivation or through its handle, and one that stops itself keeps running
 * until it next suspends, when its frame is freed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/core/engine.h"

namespace {

using host::Routine;

struct Runner : host::Component {
    std::vector<std::string> log;

    Routine Steps() {
        log.push_back("start");
        co_await host::WaitForNextFrame{};
        log.push_back("next frame");
        co_await host::WaitForSeconds{0.05f};
        log.push_back("after seconds");
        co_await host::WaitForEndOfFrame{};
        log.push_back("end of frame");
    }
    Routine Realtime() {
        co_await host::WaitForSecondsRealtime{0.03f};
        log.push_back("realtime");
    }
    // Stops itself by deactivating its object, then carries on until its next wait.
    Routine SwitchOff(std::string tail) {
        co_await host::WaitForNextFrame{};
        Object().SetActive(false);
        log.push_back(tail);
        co_await host::WaitForNextFrame{};
        log.push_back("never");
    }
};

TEST(RoutineTest, WaitsResumeInTheirFrames) {
    host::Engine engine;
    auto& r = engine.CreateObject("o").AddComponent<Runner>();
    r.StartRoutine(r.Steps());
    EXPECT_EQ(r.log, (std::vector<std::string>{"start"}));
    engine.Frame(0.02f);
    EXPECT_EQ(r.log.back(), "next frame");
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    // The seconds wait began in the first frame. The two frames since then add up to 0.04, short
    // of 0.05, so the log still holds two entries.
    EXPECT_EQ(r.log.size(), 2u);
    engine.Frame(0.02f);  // 0.06 ≥ 0.05; end of frame in the same frame
    EXPECT_EQ(r.log, (std::vector<std::string>{"start", "next frame", "after seconds", "end of frame"}));
}

TEST(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    host::Engine engine;
    auto& r = engine.CreateObject("o").AddComponent<Runner>();
    // At scale 0 scaled time stands still, so only a wait on real frame time can finish. Two
    // frames of 0.02 give 0.04, which passes the 0.03 asked for.
    host::Time::SetTimeScale(0.0f);
    r.StartRoutine(r.Realtime());
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"realtime"}));
}

// Records when the routine's frame is freed, relative to the routine's own steps.
struct FrameWitness {
    // Points into the component, so the log has to outlive the routine that holds the witness. The
    // destructor runs when the body ends or when the suspended frame is destroyed.
    std::vector<std::string>* log;
    ~FrameWitness() { log->push_back("frame freed"); }
};

struct SelfStopper : host::Component {
    std::vector<std::string> log;
    host::RoutineHandle handle;

    Routine DeactivateOwnObject() {
        FrameWitness witness{&log};
        co_await host::WaitForNextFrame{};
        Object().SetActive(false);
        log.push_back("went on after deactivating");
        co_await host::WaitForNextFrame{};
        log.push_back("resumed after stop");
    }
    Routine StopItself() {
        FrameWitness witness{&log};
        // The wait comes before the handle is used, because the body starts inside StartRoutine,
        // before the caller has stored the handle it returns.
        co_await host::WaitForEndOfFrame{};
        StopRoutine(handle);
        log.push_back("went on after stopping");
    }
};

TEST(RoutineTest, ARoutineThatStopsItselfRunsOnUntilItSuspendsAndIsFreedThen) {
    const std::vector<std::string> expected[] = {
        {"went on after deactivating", "frame freed"},
        {"went on after stopping", "frame freed"},
    };
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "deactivates its object" : "stops its own handle");
        host::Engine engine;
        auto& s = engine.CreateObject("o").AddComponent<SelfStopper>();
        s.handle = s.StartRoutine(which == 0 ? s.DeactivateOwnObject() : s.StopItself());
        // One frame reaches the stop. The others would expose a routine that is wrongly resumed,
        // by the extra "resumed after stop" entry.
        for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
        EXPECT_EQ(s.log, expected[which]);
        EXPECT_EQ(engine.Routines().RunningCount(), 0u);
        // The slot is free again and serves a new routine.
        s.Object().SetActive(true);
        // The object had to be made active again first, since StartRoutine refuses on an inactive
        // one.
        EXPECT_TRUE(engine.Routines().IsRunning(s.StartRoutine(s.StopItself())));
    }
}

TEST(RoutineTest, StopsWithItsObject) {
    host::Engine engine;
    auto& o = engine.CreateObject("o");
    auto& r = o.AddComponent<Runner>();
    r.StartRoutine(r.Steps());
    o.SetActive(false);
    // Activating the object again must not revive the routine. The ten frames below cover 0.2
    // seconds, enough for Steps to have finished had it still been running.
    o.SetActive(true);
    for (int i = 0; i < 10; ++i) engine.Frame(0.02f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
    o.SetActive(false);
    EXPECT_FALSE(r.StartRoutine(r.Steps()));  // inactive: not started
}

TEST(RoutineTest, ARoutineThatDeactivatesItsOwnObjectRunsToItsNextWaitAndNoFurther) {
    host::Engine engine;
    auto& o = engine.CreateObject("o");
    auto& r = o.AddComponent<Runner>();
    // Sixty-four characters are too long for the usual in-place string buffer, so the text sits on
    // the heap and is owned by the routine's frame. The routine reads it after deactivating its
    // object, so the frame must still be alive at that point.
    const host::RoutineHandle handle = r.StartRoutine(r.SwitchOff(std::string(64, 'x')));
    engine.Frame(0.02f);
    EXPECT_FALSE(engine.Routines().IsRunning(handle));
    // With the object active again, inactivity cannot be what keeps "never" out of the log.
    o.SetActive(true);
    for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
    EXPECT_EQ(r.log, (std::vector<std::string>{std::string(64, 'x')}));
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

}  // namespace
