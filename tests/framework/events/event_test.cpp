/*
 * Checks how an event walks its subscribers: newest first, with removals taking effect at once and
 * additions waiting for a call that starts later. Probes write their label to a shared journal and
 * then run an optional action, so a test can add, remove, throw or call again in the middle of a
 * walk. The fixture's Run clears the journal, calls the event and returns the labels, which makes
 * "CBA" both the set and the order of what ran. The closing tests cover payloads and free
 * functions.
 */
#include "framework/events/event.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/log.h"

namespace Tessel {
namespace {

// A subscriber that writes its label to a shared journal and then runs an optional action.
class Probe {
  public:
    Probe(char label, std::string& journal) : label_(label), journal_(journal) {}

    void OnEvent() {
        // The label is written before the action runs, so a probe whose action throws still leaves
        // its mark in the journal.
        journal_ += label_;
        if (action) action();
    }
    // Writes the lower-case form of the label, 'a' for 'A', so the journal shows which of the two
    // operations ran.
    void OnOther() { journal_ += static_cast<char>(label_ - 'A' + 'a'); }

    // Builds a new callback each time. The same expression serves for adding and removing because
    // equality depends on the target and operation, not on the callback instance.
    Event<>::Callback Handler() { return Bind<&Probe::OnEvent>(this); }

    std::function<void()> action;

  private:
    char label_;
    std::string& journal_;
};

class EventTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::Log::SetEcho(false);
        host::Log::Clear();
    }
    void TearDown() override { host::Log::SetEcho(true); }

    // Subscribes one probe per label, in the given order.
    void SubscribeAll(std::string_view labels) {
        for (char label : labels) event + Add(label).Handler();
    }
    // Subscribed callbacks hold the probe's address. Growing a deque at its end leaves existing
    // elements in place, whereas a vector could move them and leave those callbacks dangling.
    Probe& Add(char label) { return probes.emplace_back(label, journal); }
    // Calls the event and returns the labels in the order they ran.
    std::string Run() {
        // Because the journal is emptied here, actions that need a nested call use event.Call()
        // directly; going through Run would wipe what the outer call had written.
        journal.clear();
        event.Call();
        return journal;
    }

    Event<> event{"TestEvent"};
    std::string journal;
    std::deque<Probe> probes;  // stable addresses
};

TEST_F(EventTest, RunsNewestFirstAndNothingWhenEmpty) {
    EXPECT_EQ(Run(), "");
    SubscribeAll("ABC");
    EXPECT_EQ(Run(), "CBA");
    EXPECT_EQ(Run(), "CBA");
}

TEST_F(EventTest, OperatorsReturnTheSameEvent) {
    Probe& a = Add('A');
    EXPECT_EQ(&(event + a.Handler()), &event);
    EXPECT_EQ(&(event - a.Handler()), &event);
    event += a.Handler();
    EXPECT_EQ(event.SubscriberCount(), 1u);
    event -= a.Handler();
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST_F(EventTest, SelfRemovalRunsEveryOtherCallbackOnce) {
    SubscribeAll("ABC");
    probes[1].action = [&] { event - probes[1].Handler(); };
    EXPECT_EQ(Run(), "CBA");
    EXPECT_EQ(Run(), "CA");
    EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST_F(EventTest, EverySubscriberRemovingItselfEmptiesTheList) {
    SubscribeAll("ABCD");
    // The loop variable is itself a reference to an element of the deque, so each action keeps
    // referring to its own probe after the loop has ended.
    for (auto& probe : probes) probe.action = [&] { event - probe.Handler(); };
    EXPECT_EQ(Run(), "DCBA");
    EXPECT_EQ(event.SubscriberCount(), 0u);
    EXPECT_EQ(Run(), "");
}

TEST_F(EventTest, CallbackAddedDuringCallRunsFromTheNextCall) {
    SubscribeAll("ABC");
    Probe& d = Add('D');
    probes[1].action = [&] {
        event + d.Handler();
        probes[1].action = nullptr;
    };
    EXPECT_EQ(Run(), "CBA");
    EXPECT_EQ(Run(), "DCBA");
}

TEST_F(EventTest, DuplicateIsLoggedOnceRunsTwiceAndOneRemovalLeavesOne) {
    Probe& a = Add('A');
    event + a.Handler();
    EXPECT_TRUE(host::Log::Entries().empty());
    event + a.Handler();

    // The second subscription is reported but still accepted, which is why the run below gives
    // "AA". Each removal then takes away a single copy.
    ASSERT_EQ(host::Log::Entries().size(), 1u);
    const host::LogEntry& entry = host::Log::Entries().front();
    EXPECT_EQ(entry.level, host::LogLevel::Error);
    EXPECT_EQ(entry.module, "event");
    EXPECT_EQ(entry.message, "Event duplicate subscription detected: TestEvent");

    EXPECT_EQ(Run(), "AA");
    event - a.Handler();
    EXPECT_EQ(Run(), "A");
    event - a.Handler();
    EXPECT_EQ(Run(), "");
}

TEST_F(EventTest, SameOperationOnOtherTargetOrOtherOperationIsNoDuplicate) {
    Probe& a = Add('A');
    Probe& b = Add('B');
    event + a.Handler() + b.Handler() + Bind<&Probe::OnOther>(&a);
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0);
    // The newest subscription is A's other operation, hence the lower-case "a" first. The three
    // callbacks differ in target or operation, so none counts as a duplicate.
    EXPECT_EQ(Run(), "aBA");

    event - b.Handler();
    EXPECT_EQ(Run(), "aA");
}

TEST_F(EventTest, UnsubscribingUnknownCallbackChangesNothingAndReportsNothing) {
    SubscribeAll("AB");
    Probe& c = Add('C');
    // Three kinds of unknown callback: a target that never subscribed, a known target with another
    // operation, and an empty callback.
    event - c.Handler() - Bind<&Probe::OnOther>(&probes[0]) - Event<>::Callback();
    EXPECT_EQ(Run(), "BA");
    EXPECT_TRUE(host::Log::Entries().empty());
}

TEST_F(EventTest, FailingCallbackEndsTheCallAndLeavesTheListIntact) {
    SubscribeAll("ABC");
    probes[1].action = [] { throw std::runtime_error("B failed"); };
    journal.clear();
    try {
        event.Call();
        FAIL() << "the failure did not reach the caller";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "B failed");
    }
    // C ran, B wrote its label and threw, and A was never reached. The exception passes through
    // Call to the caller.
    EXPECT_EQ(journal, "CB");

    probes[1].action = nullptr;
    // A full run shows that the failed call left nothing behind that would make the event believe
    // it is still being called.
    EXPECT_EQ(Run(), "CBA");
    EXPECT_EQ(event.SubscriberCount(), 3u);
}

TEST_F(EventTest, FailureAfterARemovalStillCompactsAndEndsTheCall) {
    SubscribeAll("ABCD");
    // D runs first and removes A, then C throws, so the call ends with a removal pending. The
    // count of 3 and the run "DCB" show that the list was tidied although the call was cut short.
    probes[3].action = [&] { event - probes[0].Handler(); };
    probes[2].action = [] { throw std::runtime_error("C failed"); };
    EXPECT_THROW(event.Call(), std::runtime_error);

    probes[3].action = nullptr;
    probes[2].action = nullptr;
    EXPECT_EQ(event.SubscriberCount(), 3u);
    EXPECT_EQ(Run(), "DCB");
    // Outside any call, removal takes effect at once and new subscribers go to the end.
    event - probes[2].Handler();
    event + probes[0].Handler();
    // After the failed call the list is B, C, D. Removing C and adding A makes it B, D, A, which
    // runs newest first as "ADB".
    EXPECT_EQ(Run(), "ADB");
}

// A callback that removes others during a call: removed ones that have not run are skipped,
// nothing runs twice and the walk never leaves the list.
struct RemovalCase {
    const char* name;
    // Label of the probe that makes the changes, once, during the first call.
    char remover;
    std::string_view removed;
    // Subscribed again by the same action after the removals, so these labels move to the newest
    // end.
    std::string_view subscribedAgain;
    std::string_view firstCall;
    // Its length is also the expected number of subscribers, since each label left runs once.
    std::string_view secondCall;
};

// GoogleTest finds this overload and prints the case's name in its messages in place of the raw
// bytes of the struct.
void PrintTo(const RemovalCase& c, std::ostream* out) {
    *out << c.name;
}

class EventRemovalTest : public EventTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(EventRemovalTest, RunsEachStillSubscribedCallbackOnce) {
    const RemovalCase& c = GetParam();
    SubscribeAll("ABC");
    // Labels map to positions by their distance from 'A', so 'C' is probe 2. This holds because
    // the probes were added in the order A, B, C.
    Probe& remover = probes[c.remover - 'A'];
    remover.action = [&] {
        for (char label : c.removed) event - probes[label - 'A'].Handler();
        for (char label : c.subscribedAgain) event + probes[label - 'A'].Handler();
        remover.action = nullptr;
    };
    EXPECT_EQ(Run(), c.firstCall);
    EXPECT_EQ(Run(), c.secondCall);
    EXPECT_EQ(event.SubscriberCount(), c.secondCall.size());
}

// In the last case C removes B and adds it again. The old place of B is skipped and the new one
// waits, so the first call gives "CA"; the list is then A, C, B and the second call gives "BCA".
// In the AlreadyRun case C had its turn before B removed it, so only the second call lacks it.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventRemovalTest,
    ::testing::Values(RemovalCase{"OneNotYetRun", 'C', "B", "", "CA", "CA"},
                      RemovalCase{"TwoNotYetRun", 'C', "AB", "", "C", "C"},
                      RemovalCase{"AlreadyRun", 'B', "C", "", "CBA", "BA"},
                      RemovalCase{"ItselfAndAnOlderOne", 'C', "CA", "", "CB", "B"},
                      RemovalCase{"NewestRemovesAll", 'C', "ABC", "", "C", ""},
                      RemovalCase{"OldestRemovesAll", 'A', "ABC", "", "CBA", ""},
                      RemovalCase{"RemovedAndSubscribedAgain", 'C', "B", "B", "CA", "BCA"}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return std::string(info.param.name); });

TEST_F(EventTest, RemovingOneCopyOfADuplicateDuringACall) {
    Probe& a = Add('A');
    Probe& b = Add('B');
    event + a.Handler() + b.Handler() + a.Handler();  // A B A
    a.action = [&] {
        event - a.Handler();  // the oldest copy goes
        a.action = nullptr;
    };
    // The newest A runs and removes the oldest copy, then B runs and the emptied place is skipped.
    // Had the newest copy been removed instead, this call would give "ABA" and the next one "BA".
    EXPECT_EQ(Run(), "AB");
    EXPECT_EQ(Run(), "AB");
}

TEST_F(EventTest, NestedCallRunsTheWholeListAndTheOuterCallResumes) {
    SubscribeAll("ABC");
    probes[2].action = [&] {
        probes[2].action = nullptr;
        event.Call();
    };
    // Each call keeps its own place in the shared list, so the nested walk starts again at the
    // newest subscriber and the outer one goes on after C.
    EXPECT_EQ(Run(), "CCBABA");  // outer C, nested CBA, outer BA
}

TEST_F(EventTest, RemovalInsideANestedCallHoldsForTheOuterCall) {
    SubscribeAll("ABC");
    probes[2].action = [&] {
        probes[2].action = nullptr;
        event.Call();
    };
    probes[1].action = [&] { event - probes[1].Handler(); };
    // B's place must not close up when the nested call ends. The outer walk still has positions to
    // visit, and if C slid down into B's old position, C would run again.
    EXPECT_EQ(Run(), "CCBAA");  // outer C, nested CBA, outer A: B is gone for the outer call
    EXPECT_EQ(Run(), "CA");
    EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST_F(EventTest, SubscriberAddedBeforeANestedCallRunsOnlyInTheNestedCall) {
    SubscribeAll("ABC");
    Probe& d = Add('D');
    probes[2].action = [&] {
        probes[2].action = nullptr;
        event + d.Handler();
        event.Call();
    };
    // The nested call starts after D was added and includes it. The outer call had started with
    // three subscribers, so it goes on to B and A without D.
    EXPECT_EQ(Run(), "CDCBABA");  // outer C, nested DCBA, outer BA
    EXPECT_EQ(Run(), "DCBA");
}

TEST_F(EventTest, CallsOfOtherEventsNestFreely) {
    Event<> failed{"Failed"};
    Probe& a = Add('A');
    Probe& f = Add('F');
    failed + f.Handler();
    event + a.Handler();
    a.action = [&] { failed.Call(); };
    // F is written while A's callback is still on the stack, so being inside one event's call does
    // not hinder another event.
    EXPECT_EQ(Run(), "AF");
}

// Payload events.
class Recorder {
  public:
    void OnValue(int value) { values.push_back(value); }
    void OnTriple(int count, const std::string& text, double ratio) {
        values.push_back(count);
        texts.push_back(text);
        ratios.push_back(ratio);
    }
    std::vector<int> values;
    std::vector<std::string> texts;
    std::vector<double> ratios;
};

TEST(EventPayloadTest, IntPayloadReachesEverySubscriberUnchanged) {
    Event<int> selected{"Selected"};
    Recorder first, second, third;
    selected + Bind<&Recorder::OnValue>(&first) + Bind<&Recorder::OnValue>(&second) +
        Bind<&Recorder::OnValue>(&third);
    selected.Call(7);
    selected.Call(-3);
    // Each recorder must hold both values in the order of the calls, which shows that a payload is
    // neither altered nor used up by the subscriber before it.
    for (const Recorder* r : {&first, &second, &third}) EXPECT_EQ(r->values, (std::vector<int>{7, -3}));
}

TEST(EventPayloadTest, ThreeValuePayload) {
    Event<int, std::string, double> event{"Triple"};
    Recorder recorder;
    event + Bind<&Recorder::OnTriple>(&recorder);
    event.Call(2, "two", 0.5);
    EXPECT_EQ(recorder.values, std::vector<int>{2});
    EXPECT_EQ(recorder.texts, std::vector<std::string>{"two"});
    EXPECT_EQ(recorder.ratios, std::vector<double>{0.5});
}

// The two functions add 1 and 100, so one total tells how often each of them ran.
int freeCalls = 0;
void CountFreeCall() {
    ++freeCalls;
}
void CountOtherFreeCall() {
    freeCalls += 100;
}

TEST(EventFreeFunctionTest, FreeFunctionsSubscribeAndCompareByFunction) {
    // This test doesn't use the fixture, so it silences and clears the log itself and turns the
    // echo back on at the end.
    host::Log::SetEcho(false);
    host::Log::Clear();
    Event<> event{"Free"};
    freeCalls = 0;
    event + Bind<&CountFreeCall>() + Bind<&CountOtherFreeCall>();
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error), 0);
    event + Bind<&CountFreeCall>();
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "Event duplicate subscription detected: Free"), 1);
    event.Call();
    // Two runs of the first function and one of the second make 2 + 100. The duplicate was
    // reported, yet it still runs.
    EXPECT_EQ(freeCalls, 102);
    event - Bind<&CountFreeCall>() - Bind<&CountFreeCall>();
    event.Call();
    // Both copies of the first function are gone, so this call adds only the 100 of the second:
    // 102 + 100.
    EXPECT_EQ(freeCalls, 202);
    host::Log::SetEcho(true);
}

}  // namespace
}  // namespace Tessel
