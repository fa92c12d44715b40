/*
 * Feeds hand-made SDL events to the window event translator and checks what comes out on its three
 * sides: pointer and key input in a frame context, focus and pause changes in a list of app
 * events, and flags for quitting and for redrawing. No window is opened; the window's size is
 * simply told to the translator. Positions come out on a surface of 540 by 960, whatever the
 * window measures. Taking the pointer events ends a batch, which matters because motions within
 * one batch are merged.
 */
#include "host/app/window_events.h"

#include <gtest/gtest.h>

#include "host/core/frame_context.h"

namespace {

using host::AppEvent;
using host::PointerInput;
using host::WindowEventTranslator;

// The event is zeroed first, so fields a test does not set have a known value.
SDL_Event WindowEvent(Uint8 kind) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
}

// SDL_Event is a union, so only the member that belongs to the type may be filled: motion for
// movements, button for presses and releases. The default device 0 stands for a real mouse;
// SDL_TOUCH_MOUSEID marks the mouse events SDL makes up from touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = button;
    }
    return e;
}

// Finger positions are shares of the window from 0 to 1, not points as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A translator feeding a frame context of its own.
struct FedTranslator : WindowEventTranslator {
    // Hides the two-argument Handle of the base, so that every event of a test lands in the same
    // frame context.
    void Handle(const SDL_Event& e) { WindowEventTranslator::Handle(e, frame); }
    host::FrameContext frame;
};

class WindowEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        events.SetSizes(540, 960);  // a high-DPI window of 540×960 points has 1080×1920 pixels
    }
    // Copies the events out, so a test can go on feeding the translator without regard to the
    // queue's storage. Each call also empties the queue.
    std::vector<PointerInput> Taken() {
        auto span = events.frame.pointers.Take();
        return {span.begin(), span.end()};
    }
    FedTranslator events;
};

TEST_F(WindowEventsTest, LeftMouseDragBecomesPointerEventsInSurfacePixels) {
    events.Handle(Mouse(SDL_MOUSEMOTION, 5, 5));  // hovering is not a drag
    events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    events.Handle(Mouse(SDL_MOUSEMOTION, 110, 190));
    // A second button pressed during the drag must neither start another pointer nor end this one,
    // so three events remain: down, move and up.
    events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 110, 190, 0, SDL_BUTTON_RIGHT));
    events.Handle(Mouse(SDL_MOUSEBUTTONUP, 120, 180));
    const auto in = Taken();
    ASSERT_EQ(in.size(), 3u);
    EXPECT_EQ(in[0].kind, PointerInput::Kind::Down);
    EXPECT_EQ(in[0].position, host::Vec2(100, 200));
    EXPECT_EQ(in[1].kind, PointerInput::Kind::Move);
    EXPECT_EQ(in[1].position, host::Vec2(110, 190));
    EXPECT_EQ(in[2].kind, PointerInput::Kind::Up);
    EXPECT_EQ(in[2].pointerId, WindowEventTranslator::MousePointer);
}

TEST_F(WindowEventsTest, AWindowOfAnySizeQueuesTheSameShareOfTheSurface) {
    // The window is twice as wide as the surface and 1.25 times as high. The mouse at (540, 300)
    // becomes 540 / 2 = 270 and 300 / 1.25 = 240; the finger at (0.25, 0.5) becomes 0.25 * 540 =
    // 135 and 0.5 * 960 = 480.
    events.SetSizes(1080, 1200);
    events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 540, 300));
    events.Handle(Finger(SDL_FINGERDOWN, 3, 0.25f, 0.5f));
    const auto in = Taken();
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0].position, host::Vec2(270, 240));
    EXPECT_EQ(in[1].position, host::Vec2(135, 480));
}

TEST_F(WindowEventsTest, MotionsBetweenTwoFramesBecomeOneMoveToWhereTheLastEnded) {
    events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    // Four motions to 110, 120, 130 and 140 leave one Move to 140. The finger's two motions merge
    // separately and end at 0.6 * 540 = 324, so the batch holds a Down and a Move for each
    // pointer.
    for (int i = 1; i <= 4; ++i) events.Handle(Mouse(SDL_MOUSEMOTION, 100 + 10 * i, 200));
    events.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    events.Handle(Finger(SDL_FINGERMOTION, 7, 0.55f, 0.5f));
    events.Handle(Finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f));
    const auto in = Taken();
    ASSERT_EQ(in.size(), 4u);
    EXPECT_EQ(in[1].kind, PointerInput::Kind::Move);
    EXPECT_EQ(in[1].position, host::Vec2(140, 200));  // 40 points: one drag of 40 surface pixels
    EXPECT_EQ(in[3].kind, PointerInput::Kind::Move);
    EXPECT_NEAR(in[3].position.x, 324.0f, 1e-3f);
    events.Handle(Mouse(SDL_MOUSEMOTION, 150, 200));  // the next frame's motion is a drag of its own
    EXPECT_EQ(Taken().size(), 1u);
}

TEST_F(WindowEventsTest, AWindowUncoveredWhileStillMinimisedAsksForItsPictureAgain) {
    events.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(events.TakeExposed());
    // Being exposed asks for a redraw without ending the pause. Taking the flag clears it, and the
    // restore then sets it anew.
    events.Handle(WindowEvent(SDL_WINDOWEVENT_EXPOSED));
    EXPECT_TRUE(events.Paused()) << "only the restore ends the minimised state";
    EXPECT_TRUE(events.TakeExposed());
    EXPECT_FALSE(events.TakeExposed()) << "asked once";
    events.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(events.TakeExposed());
}

TEST_F(WindowEventsTest, FingersAreScaledFromNormalisedAndTouchMouseCopiesDropped) {
    events.Handle(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    // SDL sends this mouse copy of the first touch as well. Counting it would give one finger two
    // pointers.
    events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID));
    events.Handle(Finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f));
    events.Handle(Finger(SDL_FINGERMOTION, 77, 0.6f, 0.25f));
    events.Handle(Finger(SDL_FINGERUP, 77, 0.6f, 0.3f));
    // Finger 77 was forgotten when it lifted, so this motion has no pointer to move. What remains
    // is two downs, one move and one up, with pointer ids 1 and 2 given in order of touch rather
    // than taken from SDL's finger ids.
    events.Handle(Finger(SDL_FINGERMOTION, 77, 0.7f, 0.3f));  // already lifted
    const auto in = Taken();
    ASSERT_EQ(in.size(), 4u);
    EXPECT_EQ(in[0].position, host::Vec2(270, 240));
    EXPECT_EQ(in[0].pointerId, 1);
    EXPECT_EQ(in[1].pointerId, 2);
    EXPECT_EQ(in[2].kind, PointerInput::Kind::Move);
    EXPECT_NEAR(in[2].position.x, 324.0f, 1e-3f);
    EXPECT_EQ(in[3].kind, PointerInput::Kind::Up);
    EXPECT_EQ(in[3].pointerId, 1);
}

TEST_F(WindowEventsTest, FocusLossReleasesHeldPointers) {
    events.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    events.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    // Discards the two downs, so that the next batch shows only what the loss of focus adds.
    Taken();
    events.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    const auto in = Taken();
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0].kind, PointerInput::Kind::Up);
    EXPECT_EQ(in[1].kind, PointerInput::Kind::Up);
    events.Handle(Mouse(SDL_MOUSEBUTTONUP, 10, 10));  // the late release adds nothing
    EXPECT_TRUE(Taken().empty());
}

TEST_F(WindowEventsTest, FocusAndPauseAreReportedOnChangeInOrder) {
    events.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Repeats a state already reported, so it must not add a second Focus entry to the list.
    events.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    events.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(events.Paused());
    events.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    events.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    const std::vector<AppEvent> expected = {{AppEvent::Kind::Focus, false},
                                            {AppEvent::Kind::Pause, true},
                                            {AppEvent::Kind::Pause, false},
                                            {AppEvent::Kind::Focus, true}};
    EXPECT_EQ(events.AppEvents(), expected);
    // The list grows until it is cleared; without this the second comparison would still see the
    // four entries above.
    events.ClearAppEvents();

    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    events.Handle(background);
    background.type = SDL_APP_DIDENTERBACKGROUND;
    // The two background events are one change: together they give a single loss of focus and a
    // single pause.
    events.Handle(background);
    EXPECT_TRUE(events.Paused());
    // Minimised while in the background: still paused until both are over.
    events.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    events.Handle(foreground);
    EXPECT_TRUE(events.Paused());
    // The pause ends here, as both reasons for it are now gone. The expected list ends with the
    // pause and has no Focus entry after it, since no event has given the focus back.
    events.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(events.Paused());
    const std::vector<AppEvent> away = {
        {AppEvent::Kind::Focus, false}, {AppEvent::Kind::Pause, true}, {AppEvent::Kind::Pause, false}};
    EXPECT_EQ(events.AppEvents(), away);
}

TEST_F(WindowEventsTest, KeysAndQuit) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_r;
    events.Handle(key);
    EXPECT_TRUE(events.frame.keys.WentDown(host::Key::R));
    // Ends the frame in which the key went down. The auto-repeat that follows must not count as a
    // new press in the next one.
    events.frame.keys.EndFrame();
    key.key.repeat = 1;
    events.Handle(key);
    EXPECT_FALSE(events.frame.keys.WentDown(host::Key::R));
    key.type = SDL_KEYUP;
    events.Handle(key);
    EXPECT_FALSE(events.frame.keys.IsDown(host::Key::R));

    EXPECT_FALSE(events.QuitRequested());
    // Closing the window asks to quit just as a quit event would; the translator only notes the
    // wish.
    events.Handle(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(events.QuitRequested());
}

}  // namespace
