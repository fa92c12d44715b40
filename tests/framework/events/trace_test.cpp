/*
 * Checks the text that event calls hand to the trace sink, which is one setting shared by all
 * events. The fixture installs RecordLine, which formats the event and its payload through
 * TraceLine and appends the result to `lines`, the list the tests compare. Relay subscribers write
 * to the same list, so reports and subscriber runs form one sequence. SetUp empties the list and
 * keeps the sink it replaced, which TearDown must put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/events/event.h"
#include "framework/events/events.h"
#include "framework/events/trace_line.h"
#include "host/core/engine.h"

namespace Tessel {
namespace {

std::vector<std::string> lines;

void RecordLine(const IEvent& event, std::string_view payload) {
    lines.push_back(TraceLine(event, payload));
}

class TraceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        lines.clear();
        previous_ = IEvent::SetTraceSink(&RecordLine);
    }
    void TearDown() override { IEvent::SetTraceSink(previous_); }

  private:
    IEvent::TraceSink previous_ = nullptr;
    host::Engine engine_;  // the registry's events are its own
};

TEST_F(TraceTest, ReportsEveryCallWithItsPayload) {
    Event<> alpha{"Alpha"};
    Event<int> beta{"Beta"};
    alpha.Call();
    beta.Call(3);
    beta.Call(-12);
    Events::HoleSkinSelected.Call(2);
    EXPECT_EQ(lines, (std::vector<std::string>{"event Alpha", "event Beta 3", "event Beta -12",
                                               "event HoleSkinSelected 2"}));
}

class Relay {
  public:
    Relay(std::string label, Event<int>* next) : label_(std::move(label)), next_(next) {}
    void OnEvent() {
        lines.push_back(label_);
        // Calls the next event from inside the current one, which makes the calls nested; a null
        // `next_` ends the chain.
        if (next_) next_->Call(5);
    }
    void OnValue(int) { lines.push_back(label_); }

  private:
    std::string label_;
    Event<int>* next_;
};

TEST_F(TraceTest, NestedCallsAreReportedInCallOrderBeforeTheirSubscribersRun) {
    Event<> broken{"Broken"};
    Event<int> failed{"Failed"};
    Relay first("broken subscriber", &failed);
    Relay second("failed subscriber", nullptr);
    broken + Bind<&Relay::OnEvent>(&first);
    failed + Bind<&Relay::OnValue>(&second);
    broken.Call();
    EXPECT_EQ(lines, (std::vector<std::string>{"event Broken", "broken subscriber", "event Failed 5",
                                               "failed subscriber"}));
}

enum class Side { Left = 1, Right = 2 };

TEST_F(TraceTest, FormatsEachPayloadValueSeparatedBySpaces) {
    Event<int, double, std::string_view, bool, Side> mixed{"Mixed"};
    // The bool is written as a word, the enum as its underlying number, so Side::Right gives 2.
    mixed.Call(1, 0.5, "hi", true, Side::Right);
    EXPECT_EQ(lines, std::vector<std::string>{"event Mixed 1 0.5 hi true 2"});
}

TEST_F(TraceTest, LongPayloadIsCutAtTheBuffer) {
    Event<std::string> text{"Text"};
    text.Call(std::string(1000, 'x'));
    ASSERT_EQ(lines.size(), 1u);
    // Uncut, the line would be 11 + 1000 = 1011 characters; the bounds accept 12 to 199, so part
    // of the payload must survive.
    EXPECT_GT(lines[0].size(), std::string("event Text ").size());
    EXPECT_LT(lines[0].size(), 200u);
}

TEST_F(TraceTest, NothingIsReportedWithoutASink) {
    IEvent::SetTraceSink(nullptr);
    Event<> alpha{"Alpha"};
    alpha.Call();
    EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace Tessel
