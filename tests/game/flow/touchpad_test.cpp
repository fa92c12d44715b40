// Touch steering: each drag's value steers for one frame, touches raise PointerDown/PointerUp.
#include <gtest/gtest.h>

#include <functional>
#include <variant>
#include <vector>

#include "game/flow/touchpad.h"
#include "host/core/frame_stage.h"
#include "host/core/screen.h"
#include "world_fixture.h"

namespace gametest {
namespace {

using Quarro::InputManager;
using Quarro::Touchpad;

// A frame's input is written as a list of these three touch kinds in arrival order. Only a drag
// carries data; a press and a lift are empty types told apart by the variant.
struct Drag {
    float dx, dy;
};
struct Down {};
struct Up {};
using Touch = std::variant<Drag, Down, Up>;

struct Steer {
    float horizontal, vertical;
};

struct SteeringCase {
    const char* name;
    std::vector<std::vector<Touch>> frames;  // what reaches the touchpad in each frame's input
    std::vector<Steer> expected;             // InputManager's values after each frame
};

// Hands the touches to the pad in the frame's input, as the UI event system does.
class TouchFeed final : public host::FrameStage {
  public:
    std::vector<Touch> pending;
    std::function<void(const Touch&)> send;
    void OnInput() override {
        for (const Touch& t : pending) send(t);
        pending.clear();
    }
};

class Steering : public WorldTest, public ::testing::WithParamInterface<SteeringCase> {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        pad = &Spawn<Touchpad>("Touchpad");  // sensitivity 20 unless authored otherwise
        Spawn<InputManager>("InputManager", [this](InputManager& m) { m.touchpad = pad; });
        feed.send = [this](const Touch& t) { Send(t); };
        engine->AddStage(feed);
    }
    void TearDown() override {
        engine->RemoveStage(feed);
        WorldTest::TearDown();
    }
    // In the next frame's input.
    void Queue(const Touch& touch) { feed.pending.push_back(touch); }
    void Send(const Touch& touch) {
        host::PointerEventData data;
        if (const Drag* d = std::get_if<Drag>(&touch)) {
            data.delta = {d->dx, d->dy};
            pad->OnDrag(data);
        } else if (std::holds_alternative<Down>(touch)) {
            pad->OnPointerDown(data);
        } else {
            pad->OnPointerUp(data);
        }
    }
    Touchpad* pad = nullptr;
    TouchFeed feed;
};

TEST_P(Steering, EachNewValueSteersForOneFrame) {
    const SteeringCase& c = GetParam();
    ASSERT_EQ(c.frames.size(), c.expected.size());
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        for (const Touch& t : c.frames[f]) Queue(t);
        Frames(1);
        EXPECT_NEAR(InputManager::GetHorizontal(), c.expected[f].horizontal, 1e-5f) << "frame " << f;
        EXPECT_NEAR(InputManager::GetVertical(), c.expected[f].vertical, 1e-5f) << "frame " << f;
    }
}

// 1 pixel is 0.0061 × 20 = 0.122 world units.
INSTANTIATE_TEST_SUITE_P(
    Drags, Steering,
    ::testing::Values(
        SteeringCase{"TenPixelsRightThenARestingFinger",
                     {{Down{}, Drag{10, 0}}, {}, {}},
                     {{1.22f, 0}, {0, 0}, {0, 0}}},
        SteeringCase{
            "UpTheScreenIsPositive", {{Drag{0, 5}}, {Drag{-2, -3}}}, {{0, 0.61f}, {-0.244f, -0.366f}}},
        // A finger moving at a steady speed: every frame's drag steers, however equal the values.
        SteeringCase{"EqualDragsInConsecutiveFramesEachSteer",
                     {{Drag{3, 1}}, {Drag{3, 1}}, {Drag{3, 2}}, {}},
                     {{0.366f, 0.122f}, {0.366f, 0.122f}, {0.366f, 0.244f}, {0, 0}}},
        SteeringCase{"OnlyTheLastDragOfAFrameCounts", {{Drag{4, 0}, Drag{6, 0}}}, {{0.732f, 0}}},
        SteeringCase{"LiftingTheFingerClearsBothAxes",
                     {{Drag{10, 10}}, {Up{}}, {}, {Down{}, Drag{10, 10}}},
                     {{1.22f, 1.22f}, {0, 0}, {0, 0}, {1.22f, 1.22f}}},
        SteeringCase{"ATouchThatDoesNotMoveSteersNothing", {{Down{}}, {Up{}}}, {{0, 0}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Steering, TouchesRaisePointerDownAndPointerUp) {
    EventTrace trace;
    // No frame runs in this test, so the events have to be raised inside the handler calls
    // themselves.
    Send(Down{});
    Send(Up{});
    EXPECT_EQ(EventTrace::Of({"PointerDown", "PointerUp"}),
              (std::vector<std::string>{"PointerDown", "PointerUp"}));
}

// Deltas come in pixels of the 540×960 surface (the event system measures them so): a larger window
// changes nothing here.
TEST_F(Steering, ADragIsMeasuredInSurfacePixelsWhateverTheWindowSize) {
    host::Screen::SetSize(1080, 1920);
    Queue(Drag{10, -4});
    Frames(1);
    EXPECT_NEAR(InputManager::GetHorizontal(), 1.22f, 1e-5f);
    EXPECT_NEAR(InputManager::GetVertical(), -0.488f, 1e-5f);
}

TEST_F(Steering, TheSensitivityScalesTheDrag) {
    pad->sensitivity = 5.0f;
    Queue(Drag{10, -4});
    Frames(1);
    EXPECT_NEAR(InputManager::GetHorizontal(), 10 * 0.0061f * 5, 1e-6f);
    EXPECT_NEAR(InputManager::GetVertical(), -4 * 0.0061f * 5, 1e-6f);
}

}  // namespace
}  // namespace gametest
