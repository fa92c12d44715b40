// Scoped subscriptions: they leave their event at scope end, on move and on reset (also from inside a
// call of that event), and a destroyed component holding them is never called.
#include "framework/events/subscription.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "framework/events/subscriptions.h"
#include "host/core/engine.h"
#include "host/core/log.h"

namespace Tessel {
namespace {

// When told to leave, it resets whichever subscription it holds at that moment, which need not be
// its own; the test of resets during a call depends on this.
class Subscriber {
  public:
    void OnEvent() {
        ++calls;
        if (leaveWhenCalled) subscription.Reset();
    }
    void OnValue(int value) { last = value; }

    int calls = 0;
    int last = -1;
    bool leaveWhenCalled = false;
    Subscription subscription;
};

class SubscriptionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::Log::SetEcho(false);
        host::Log::Clear();
    }
    void TearDown() override { host::Log::SetEcho(true); }

    // These events are built directly and not taken from the registry, and as fixture members they
    // outlive the subscribers and subscriptions made in a test body.
    Event<> event{"ScopedEvent"};
    Event<> other{"OtherEvent"};
    Event<int> valued{"ValuedEvent"};
};

TEST_F(SubscriptionTest, SubscribesAtOnceAndLeavesAtScopeEndOrResetOnce) {
    Subscriber a;
    {
        const Subscription s(event, Bind<&Subscriber::OnEvent>(&a));
        EXPECT_TRUE(s.Active());
        event.Call();
        EXPECT_EQ(event.SubscriberCount(), 1u);
    }
    event.Call();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0u);

    Subscription s(valued, Bind<&Subscriber::OnValue>(&a));
    valued.Call(3);
    s.Reset();
    // A repeated reset must do nothing; in particular it must not try to leave the event a second
    // time.
    s.Reset();
    EXPECT_FALSE(s.Active());
    valued.Call(4);
    EXPECT_EQ(a.last, 3);
    EXPECT_EQ(valued.SubscriberCount(), 0u);
}

TEST_F(SubscriptionTest, MovingHandsTheSubscriptionOverAndAssignmentLeavesTheOldEvent) {
    Subscriber a, b;
    Subscription kept;
    {
        Subscription first(event, Bind<&Subscriber::OnEvent>(&a));
        // The target held nothing before, so this only hands the subscription over; the event
        // keeps one subscriber throughout.
        kept = std::move(first);
        EXPECT_FALSE(first.Active());
    }  // the moved-from one leaves nothing
    event.Call();
    EXPECT_EQ(a.calls, 1);

    // The temporary joins the other event first, then the assignment drops the one held so far:
    // event falls to 0 and other stays at 1.
    kept = Subscription(other, Bind<&Subscriber::OnEvent>(&b));
    EXPECT_EQ(event.SubscriberCount(), 0u);
    EXPECT_EQ(other.SubscriberCount(), 1u);

    Subscription moved(std::move(kept));
    // If the move had left a copy behind, this reset would end the subscription and b would miss
    // the call below.
    kept.Reset();  // no longer holds it
    other.Call();
    EXPECT_EQ(b.calls, 1);
    moved.Reset();
    EXPECT_EQ(other.SubscriberCount(), 0u);
    EXPECT_EQ(a.calls, 1);
}

// Subscribing goes oldest, older, self, newest, and calls run the other way round, so each reset
// hits a callback at a known point of the running call.
TEST_F(SubscriptionTest, ResetsDuringACallSkipOnlyTheLeftCallbacks) {
    Subscriber newest, self, older, oldest;
    oldest.subscription = Subscription(event, Bind<&Subscriber::OnEvent>(&oldest));
    older.subscription = Subscription(event, Bind<&Subscriber::OnEvent>(&older));
    self.subscription = Subscription(event, Bind<&Subscriber::OnEvent>(&self));
    self.leaveWhenCalled = true;
    // The newest runs first and ends the older one's subscription before its turn.
    Subscriptions<1> newestHolds;
    // The newest one's own subscription is kept in a separate list, because its member is needed
    // for the older one's.
    newestHolds.Add(event, Bind<&Subscriber::OnEvent>(&newest));
    newest.leaveWhenCalled = true;
    // From here on, the reset in the newest one's callback ends the older one's subscription, not
    // its own.
    newest.subscription = std::move(older.subscription);

    event.Call();
    // The newest drops older, self drops itself after being counted, older is skipped, and oldest
    // is still reached although two entries left during the walk.
    EXPECT_EQ(newest.calls, 1);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(older.calls, 0);
    EXPECT_EQ(oldest.calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 2u);  // the newest and the oldest

    // The newest resets an already empty subscription this time, which must be harmless; only it
    // and the oldest are called.
    event.Call();
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(oldest.calls, 2);
}

TEST_F(SubscriptionTest, EachCopyOfADuplicateLeavesOnItsOwn) {
    Subscriber a;
    // The same binding added twice counts as two subscriptions, not one.
    Subscription first(event, Bind<&Subscriber::OnEvent>(&a));
    Subscription second(event, Bind<&Subscriber::OnEvent>(&a));
    // Takes away a single copy, so the next call reaches a once: 2 would mean that nothing left, 0
    // that both did.
    first.Reset();
    event.Call();
    EXPECT_EQ(a.calls, 1);
    second.Reset();
    event.Call();
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

// The template argument is the room held in place, not a limit: a third entry in a list of two
// must be kept and released like the others.
TEST_F(SubscriptionTest, AListLeavesEveryEventOnClearAndAtItsEndAndGrowsPastItsRoom) {
    Subscriber a;
    {
        Subscriptions<2> list;
        list.Add(event, Bind<&Subscriber::OnEvent>(&a));
        list.Add(valued, Bind<&Subscriber::OnValue>(&a));
        list.Add(other, Bind<&Subscriber::OnEvent>(&a));  // past the room in place
        EXPECT_EQ(other.SubscriberCount(), 1u);
        EXPECT_EQ(list.Size(), 3u);

        list.Clear();
        EXPECT_EQ(event.SubscriberCount() + valued.SubscriberCount() + other.SubscriberCount(), 0u);
        // Filling the list again after a clear, twice and in different orders, checks that no old
        // entry survives in the reused room. No event is called meanwhile, so the counts of a stay
        // at zero.
        list.Add(valued, Bind<&Subscriber::OnValue>(&a));
        list.Add(event, Bind<&Subscriber::OnEvent>(&a));
        list.Add(other, Bind<&Subscriber::OnEvent>(&a));
        list.Clear();
        list.Add(other, Bind<&Subscriber::OnEvent>(&a));
        list.Add(valued, Bind<&Subscriber::OnValue>(&a));
        list.Add(event, Bind<&Subscriber::OnEvent>(&a));

        Subscriptions<2> moved(std::move(list));
        // The emptied source has to stay usable: its size is 0, and clearing it must not touch
        // what the new list holds.
        EXPECT_EQ(list.Size(), 0u);
        list.Clear();  // holds nothing now
        other.Call();
        valued.Call(9);
        event.Call();
        // The calls of other and event make 2; valued goes to the other callback and shows up as
        // 9.
        EXPECT_EQ(a.calls, 2);
        EXPECT_EQ(a.last, 9);
    }
    EXPECT_EQ(other.SubscriberCount() + valued.SubscriberCount() + event.SubscriberCount(), 0u);
}

// Subscribes for its life but never leaves by hand; with `failOnDestroy` its own clean-up fails.
class LifeListener : public host::Component {
  public:
    // Static because AddComponent builds the component without arguments, so the test has to set
    // the event before adding it.
    static inline Event<>* event = nullptr;
    static inline int calls = 0;
    bool failOnDestroy = false;

    void OnEvent() { ++calls; }

  protected:
    void Awake() override { subscriptions_.Add(*event, Bind<&LifeListener::OnEvent>(this)); }
    // Does not release the subscription, and may throw; leaving is up to the list member's own
    // end, which must come about in both cases.
    void OnDestroy() override {
        if (failOnDestroy) throw std::runtime_error("clean-up failed");
    }

  private:
    Subscriptions<1> subscriptions_;
};

// Subscribes from enable to disable.
class ActiveListener : public host::Component {
  public:
    static inline Event<>* event = nullptr;
    static inline int calls = 0;

    void OnEvent() { ++calls; }

  protected:
    // Adds without clearing first, so it depends on each enable being followed by a disable before
    // the next one.
    void OnEnable() override { subscriptions_.Add(*event, Bind<&ActiveListener::OnEvent>(this)); }
    void OnDisable() override { subscriptions_.Clear(); }

  private:
    Subscriptions<1> subscriptions_;
};

TEST_F(SubscriptionTest, ADestroyedComponentIsNeverCalled) {
    LifeListener::event = &event;
    LifeListener::calls = 0;
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "its OnDestroy fails" : "its OnDestroy succeeds");
        host::Engine engine;
        host::GameObject& o = engine.CreateObject("listener");
        // Set after the creation step has subscribed, which is early enough because the flag is
        // read only on destruction.
        o.AddComponent<LifeListener>().failOnDestroy = fail;
        event.Call();
        engine.DestroyImmediate(o);
        EXPECT_EQ(event.SubscriberCount(), 0u);
        event.Call();
    }
    // One call per round is heard, the one before the destruction; the two rounds make 2.
    EXPECT_EQ(LifeListener::calls, 2);
}

TEST_F(SubscriptionTest, AnEnabledScopeEndsAtDisableAndAtDestruction) {
    ActiveListener::event = &event;
    ActiveListener::calls = 0;
    host::Engine engine;
    host::GameObject& o = engine.CreateObject("listener");
    o.AddComponent<ActiveListener>();
    event.Call();
    o.SetActive(false);
    event.Call();
    o.SetActive(true);
    // Activating an already active object must not enable it again; otherwise the count below
    // would be 2 and the next call would be heard twice.
    o.SetActive(true);
    event.Call();
    // Of the three calls, the first and the last are heard; the middle one falls in the inactive
    // stretch.
    EXPECT_EQ(ActiveListener::calls, 2);
    EXPECT_EQ(event.SubscriberCount(), 1u);
    // Destroyed while still active, so the subscription has to end without a SetActive(false)
    // beforehand.
    engine.DestroyImmediate(o);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

}  // namespace
}  // namespace Tessel
