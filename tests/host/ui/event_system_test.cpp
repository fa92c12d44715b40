/*
 * Feeds pointer presses, moves and releases to the UI event system and checks which object's
 * handler gets which call, and in what order. Tests build boxes on a canvas, queue input with
 * Down, Move and Up, and run Step() before looking at the result. Recorder components append their
 * calls to the shared `received` list, which Calls() turns into strings such as "pad.down". The
 * list keeps growing across steps, so a test with several parts clears it in between.
 */
#include <gtest/gtest.h>

#include "host/ui/text.h"
#include "ui_fixture.h"

namespace {

using host::Vec2;
using uitest::Recorder;
using Strings = std::vector<std::string>;

class EventSystemTest : public uitest::UiTest {
  protected:
    // Press and release at one point within a single step, with no move between them, so a tap
    // yields a click but no drag calls.
    void Tap(Vec2 at) {
        Down(at);
        Up(at);
        Step();
    }
    // Clears the list first, so earlier calls are lost, and returns the name behind the first call
    // of the tap. An empty string means that nobody received it.
    std::string FirstReceiver(Vec2 at) {
        received.clear();
        Tap(at);
        return received.empty() ? "" : received.front().who;
    }
};

// The boxes overlap on purpose: (150, 150) lies in "back" and its child, and (450, 450) in "back"
// and "later". The last two points lie in "later" alone and in no box.
TEST_F(EventSystemTest, PressGoesToTopmostHitTestableGraphic) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    host::GameObject& back = Box("back", canvas, 0, 0, 500, 500);
    Box("child", back, 100, 100, 100, 100);    // a child draws over its parent
    Box("later", canvas, 400, 400, 300, 300);  // a later sibling draws over the earlier one and its children

    EXPECT_EQ(FirstReceiver({50, 50}), "back");
    EXPECT_EQ(FirstReceiver({150, 150}), "child");
    EXPECT_EQ(FirstReceiver({450, 450}), "later");
    EXPECT_EQ(FirstReceiver({650, 650}), "later");
    EXPECT_EQ(FirstReceiver({900, 900}), "");
}

TEST_F(EventSystemTest, HigherCanvasSortOrderIsOnTop) {
    host::GameObject& front = MakeCanvas("Front", 1);  // earlier in the hierarchy, but sorted above
    host::GameObject& back = MakeCanvas("Back", 0);
    Box("front", front, 0, 0, 100, 100);
    Box("back", back, 0, 0, 100, 100);
    EXPECT_EQ(FirstReceiver({50, 50}), "front");
    // Lowering the order from 1 to -1 puts this canvas below the other's 0. The very next press
    // must follow the new order.
    front.GetComponent<host::Canvas>()->SetSortOrder(-1);
    EXPECT_EQ(FirstReceiver({50, 50}), "back");
}

TEST_F(EventSystemTest, GraphicThatIsNotHitTestableLetsPressThrough) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    Box("below", canvas, 0, 0, 500, 500);
    host::GameObject& cover = Box("cover", canvas, 0, 0, 500, 500);
    EXPECT_EQ(FirstReceiver({50, 50}), "cover");
    // The cover's handler stays enabled; only its image stops being hit, and that alone lets the
    // press reach the box below.
    cover.GetComponent<host::Image>()->SetRaycastTarget(false);
    EXPECT_EQ(FirstReceiver({50, 50}), "below");
    // Texts are labels: not hit-testable unless asked to be.
    Rect("label", canvas, 0, 0, 500, 500).AddComponent<host::Text>().SetText("hello");
    EXPECT_EQ(FirstReceiver({50, 50}), "below");
}

TEST_F(EventSystemTest, InactiveAndDisabledPartsTakeNoPress) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    Box("below", canvas, 0, 0, 500, 500);
    host::GameObject& cover = Box("cover", canvas, 0, 0, 500, 500);
    cover.GetComponent<host::Image>()->SetEnabled(false);
    EXPECT_EQ(FirstReceiver({50, 50}), "below");
    // Restored before the next part is switched off, so each check has a single cause: the image,
    // then the object, then the whole canvas.
    cover.GetComponent<host::Image>()->SetEnabled(true);
    cover.SetActive(false);
    EXPECT_EQ(FirstReceiver({50, 50}), "below");
    cover.SetActive(true);
    canvas.GetComponent<host::Canvas>()->SetEnabled(false);
    EXPECT_EQ(FirstReceiver({50, 50}), "");
}

TEST_F(EventSystemTest, EventsBubbleToNearestAncestorWithEnabledHandler) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    host::GameObject& button = Box("button", canvas, 0, 0, 500, 500);
    host::GameObject& middle = Box("middle", button, 0, 0, 200, 200);
    // Made with Rect and given only an image, so it can be hit but has no handler, and the press
    // has to climb to an ancestor.
    host::GameObject& icon = Rect("icon", middle, 0, 0, 50, 50);
    icon.AddComponent<host::Image>();

    EXPECT_EQ(FirstReceiver({10, 10}), "middle");
    middle.GetComponent<Recorder>()->SetEnabled(false);
    received.clear();
    Tap({10, 10});
    // With the middle handler disabled, the release and the click skip it as well as the press,
    // and all three go to the button.
    EXPECT_EQ(Calls(), (Strings{"button.down", "button.up", "button.click"}));
}

// On one object the handler earlier among its components receives, whichever began receiving first.
TEST_F(EventSystemTest, OnOneObjectTheEarlierHandlerReceives) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    host::GameObject& button = Box("first", canvas, 0, 0, 500, 500);
    button.AddComponent<Recorder>(received, "second");
    Recorder& first = *button.GetComponent<Recorder>();
    first.SetEnabled(false);
    first.SetEnabled(true);  // now it began receiving after "second"
    Tap({10, 10});
    EXPECT_EQ(Calls(), (Strings{"first.down", "first.up", "first.click"}));
    // Disabling the first handler without enabling it again hands the next press to the second one
    // on the same object.
    first.SetEnabled(false);
    EXPECT_EQ(FirstReceiver({10, 10}), "second");
}

// Each of the three moves gives a drag to "pad", the first one preceded by a begin. The release
// over "other" still goes to "pad", without a click, and the drag ends after the release.
TEST_F(EventSystemTest, DragsAndReleaseGoToPressingObjectEvenOffIt) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    Box("pad", canvas, 0, 0, 200, 200);
    Box("other", canvas, 300, 0, 200, 200);
    Down({100, 100});
    Move({150, 100});
    Move({350, 100});  // over "other"
    Move({900, 900});  // over nothing
    Up({350, 100});
    Step();
    EXPECT_EQ(Calls(),
              (Strings{"pad.down", "pad.begin", "pad.drag", "pad.drag", "pad.drag", "pad.up", "pad.end"}));
}

TEST_F(EventSystemTest, ClickOnlyWhenReleasedOverSameObject) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    Box("a", canvas, 0, 0, 200, 200);
    Box("b", canvas, 300, 0, 200, 200);

    Down({100, 100});
    Up({350, 100});
    Step();
    // The pointer never moved between press and release, so there is no drag to begin or end,
    // although the release is 250 pixels away.
    EXPECT_EQ(Calls(), (Strings{"a.down", "a.up"}));

    received.clear();
    Down({100, 100});
    Move({350, 100});
    Move({120, 100});  // back over "a"
    Up({120, 100});
    Step();
    // Only the place of release decides the click: leaving "a" and coming back still clicks, and
    // so does a press that dragged. The click comes between the release and the end of the drag.
    EXPECT_EQ(Calls(), (Strings{"a.down", "a.begin", "a.drag", "a.drag", "a.up", "a.click", "a.end"}));

    received.clear();
    Down({350, 100});
    Up({100, 100});
    Step();
    EXPECT_EQ(Calls(), (Strings{"b.down", "b.up"}));
}

TEST_F(EventSystemTest, PositionsAreScreenPixelsAndDeltasSurfacePixelsWithYUp) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    Box("pad", canvas, 0, 0, 1080, 1920);
    // Raw input: surface pixels (half the screen's), y down from the top.
    host::PointerQueue::Push({host::PointerInput::Kind::Down, {50, 450}, 3});
    host::PointerQueue::Push({host::PointerInput::Kind::Move, {55, 440}, 3});     // right and up the screen
    host::PointerQueue::Push({host::PointerInput::Kind::Move, {52.5f, 445}, 3});  // left and down
    host::PointerQueue::Push({host::PointerInput::Kind::Up, {52.5f, 445}, 3});
    Step();

    ASSERT_EQ(Calls(),
              (Strings{"pad.down", "pad.begin", "pad.drag", "pad.drag", "pad.up", "pad.click", "pad.end"}));
    const auto& down = received[0].data;
    EXPECT_EQ(down.pointerId, 3);
    EXPECT_EQ(down.position, Vec2(100, 1020));
    const auto& first = received[2].data;
    EXPECT_EQ(first.position, Vec2(110, 1040));
    // Deltas have y turned upwards but are not scaled to the screen: raw 450 to 440 gives +10,
    // while the position rises by 20, from 1020 to 1040.
    EXPECT_EQ(first.delta, Vec2(5, 10));
    EXPECT_EQ(first.pressPosition, Vec2(100, 1020));
    EXPECT_EQ(received[3].data.delta, Vec2(-2.5f, -5));
    // The release carries no movement of its own, so its delta is zero and not a repeat of the
    // last drag's.
    EXPECT_EQ(received[4].data.delta, Vec2(0, 0));
}

TEST_F(EventSystemTest, DragFromFirstPixelAndNoneForZeroDelta) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    Box("pad", canvas, 0, 0, 500, 500);
    Down({100, 100});
    // A move to the same spot does not even begin a drag, while the single pixel after it does:
    // there is no minimum distance.
    Move({100, 100});
    Move({101, 100});
    Move({101, 100});
    Step();
    EXPECT_EQ(Calls(), (Strings{"pad.down", "pad.begin", "pad.drag"}));
    EXPECT_EQ(received[2].data.delta, Vec2(0.5f, 0));  // one screen pixel is half a surface pixel

    received.clear();
    Move({400, 400}, 1);  // a pointer that is not pressed: hover, nothing sent
    Step();
    EXPECT_EQ(Calls(), Strings{});
}

TEST_F(EventSystemTest, ReceiverDestroyedMidDragIsDroppedSafely) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    host::GameObject& pad = Box("pad", canvas, 0, 0, 500, 500);
    Down({100, 100});
    Move({110, 100});
    Step();
    // The object goes away in the Step() that follows, in the middle of its drag. The later move
    // and release find no receiver, yet the release must still clear the pointer's pressed state.
    host::Destroy(pad);
    Step();  // gone now
    Move({120, 100});
    Up({120, 100});
    Step();
    EXPECT_EQ(Calls(), (Strings{"pad.down", "pad.begin", "pad.drag"}));
    EXPECT_FALSE(events.IsPressed(0));
}

TEST_F(EventSystemTest, ReceiverDestroyedInItsHandlerGetsNoMoreEventsThatFrame) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    // All the input is handled in one step and the handler destroys its object during the first
    // drag. The second move, the release and the end of the drag must not reach it even within
    // that step.
    Box("pad", canvas, 0, 0, 500, 500).GetComponent<Recorder>()->destroyOnDrag = true;
    Down({100, 100});
    Move({110, 100});
    Move({120, 100});
    Up({120, 100});
    Step();
    EXPECT_EQ(Calls(), (Strings{"pad.down", "pad.begin", "pad.drag"}));
}

TEST_F(EventSystemTest, ReceiverDeactivatedMidPressGetsNothing) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    host::GameObject& pad = Box("pad", canvas, 0, 0, 500, 500);
    Down({100, 100});
    Step();
    // The press was delivered in an earlier step. Once inactive, the object gets neither the drag
    // nor the release that would close its press.
    pad.SetActive(false);
    Move({120, 100});
    Up({100, 100});
    Step();
    EXPECT_EQ(Calls(), Strings{"pad.down"});
}

TEST_F(EventSystemTest, FailingHandlerIsLoggedAndOthersStillRun) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    // The exception must not cancel the press: the object still counts as pressed and gets its
    // release and click, and the error is logged once.
    Box("pad", canvas, 0, 0, 500, 500).GetComponent<Recorder>()->throwOnDown = true;
    Tap({100, 100});
    EXPECT_EQ(Calls(), (Strings{"pad.down", "pad.up", "pad.click"}));
    EXPECT_EQ(host::Log::Count(host::LogLevel::Error, "press failed"), 1);
}

TEST_F(EventSystemTest, PressWithoutReleaseEndsWithoutClick) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    Box("a", canvas, 0, 0, 200, 200);
    Box("b", canvas, 300, 0, 200, 200);
    // A second press of the same pointer ends the first one, whose release was lost.
    Down({100, 100});
    // The lost release is made up for before the new press is delivered: "a" gets an up without a
    // click, then "b" its down.
    Down({350, 100});
    Step();
    EXPECT_EQ(Calls(), (Strings{"a.down", "a.up", "b.down"}));

    // Going to the background ends every press; the late release is ignored.
    received.clear();
    // Pausing sends "b" its up straight away, again without a click. The real release lands on "b"
    // too, but finds no press left and so adds neither a second up nor a click.
    engine.NotifyPause(true);
    Up({350, 100});
    Step();
    EXPECT_EQ(Calls(), Strings{"b.up"});
}

TEST_F(EventSystemTest, PointersArePressedIndependently) {
    host::GameObject& canvas = MakeCanvas("Canvas");
    Box("a", canvas, 0, 0, 200, 200);
    Box("b", canvas, 300, 0, 200, 200);
    // The two pointers interleave. Only pointer 1 moves, so "b" alone gets drag calls, and each
    // release is matched to its own pointer's press, which gives both boxes a click.
    Down({100, 100}, 0);
    Down({350, 100}, 1);
    Move({360, 100}, 1);
    Up({100, 100}, 0);
    Up({360, 100}, 1);
    Step();
    EXPECT_EQ(Calls(), (Strings{"a.down", "b.down", "b.begin", "b.drag", "a.up", "a.click", "b.up", "b.click",
                                "b.end"}));
}

}  // namespace
