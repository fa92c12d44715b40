/*
 * Pins down the equality that unsubscribing relies on: two callbacks match only when both the
 * bound object and the operation match, however the pointer to the object was typed. The listener
 * classes record their calls as text, which lets the last test tell an override from the base
 * operation. One test also passes callbacks through an Event, to show that a removal finds what an
 * addition stored.
 */
#include "framework/events/callback.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/events/event.h"

namespace Tessel {
namespace {

class Listener {
  public:
    virtual ~Listener() = default;
    virtual void OnEvent() { calls += "listener "; }
    void OnOther() {}
    void OnConst() const {}
    std::string calls;
};

class Padding {
  public:
    virtual ~Padding() = default;
    int padding = 0;
};

// Listener is not the first base, so a Listener* points past the start of the object.
class Screen : public Padding, public Listener {
  public:
    void OnEvent() override { calls += "screen "; }
};

void FreeA() {}
void FreeB() {}

TEST(CallbackTest, EqualExactlyWhenTargetAndOperationMatch) {
    Listener first, second;
    EXPECT_EQ(Callback<>::Of<&Listener::OnEvent>(&first), Callback<>::Of<&Listener::OnEvent>(&first));
    EXPECT_NE(Callback<>::Of<&Listener::OnEvent>(&first), Callback<>::Of<&Listener::OnEvent>(&second));
    EXPECT_NE(Callback<>::Of<&Listener::OnEvent>(&first), Callback<>::Of<&Listener::OnOther>(&first));
    EXPECT_EQ(Callback<>::Of<&FreeA>(), Callback<>::Of<&FreeA>());
    EXPECT_NE(Callback<>::Of<&FreeA>(), Callback<>::Of<&FreeB>());
    EXPECT_EQ(Bind<&Listener::OnConst>(&first), Callback<>::Of<&Listener::OnConst>(&first));
    EXPECT_EQ(Bind<&FreeA>(), Callback<>::Of<&FreeA>());
}

TEST(CallbackTest, EmptyCallbackIsFalseAndEqualsNoBoundOne) {
    Listener listener;
    EXPECT_FALSE(Callback<>());
    EXPECT_TRUE(Bind<&Listener::OnEvent>(&listener));
    EXPECT_NE(Callback<>(), Bind<&FreeA>());
}

TEST(CallbackTest, BindingThroughADerivedPointerNamesTheSameTarget) {
    Screen screen;
    Listener* asListener = &screen;
    // Makes sure that the two addresses really differ. If they were equal, the comparison below
    // would hold even without converting the pointer.
    ASSERT_NE(static_cast<void*>(asListener), static_cast<void*>(&screen));
    EXPECT_EQ(Bind<&Listener::OnEvent>(&screen), Bind<&Listener::OnEvent>(asListener));

    Event<> event{"Derived"};
    event + Bind<&Listener::OnEvent>(&screen);
    // Added through the derived pointer and removed through the base one, which works only if
    // binding converts both to the same Listener address.
    event - Bind<&Listener::OnEvent>(asListener);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(CallbackTest, InvokesTheOverrideOfAVirtualOperation) {
    Screen screen;
    Bind<&Listener::OnEvent> (&screen)();
    EXPECT_EQ(screen.calls, "screen ");
}

}  // namespace
}  // namespace Tessel
