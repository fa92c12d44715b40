/*
 * Plays the same pointer and key input through two engines and compares what the game would
 * receive. In the first, the raw input is queued, taken by RecordedInput and played back into the
 * engine while an observer collects the script lines. In the second, a ScriptPlayer applies those
 * lines after they have gone through Parse. The two runs use the same frame numbers, and the queue
 * of every frame must match exactly, since a small difference in a position could send a replay
 * down another path.
 */
#include "host/app/recorded_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/app/input_script.h"
#include "host/app/script_player.h"
#include "host/core/engine.h"

namespace {

using host::PointerInput;
using Kind = PointerInput::Kind;

// Keeps every event as the recording writes it.
class Lines final : public host::FrameObserver {
  public:
    // Format appends, so after the last frame the string is a complete script.
    void Input(const host::ScriptEvent& e) override { host::InputScript::Format(e, text); }
    std::string text;
};

// Copies the taken events into a list of its own, which can be kept after the engine has moved on
// to later frames.
std::vector<PointerInput> Queue(host::Engine& engine) {
    const auto taken = engine.Context().pointers.Take();
    return {taken.begin(), taken.end()};
}

bool Same(const std::vector<PointerInput>& a, const std::vector<PointerInput>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Positions are compared without a tolerance, and the order of the events counts too.
        if (a[i].kind != b[i].kind || a[i].pointerId != b[i].pointerId || a[i].position != b[i].position)
            return false;
    }
    return true;
}

// A recorded frame gives the game the input its lines give a replay, to the last bit, whatever the
// window's pixels were, each pointer under its own number; moves of no pressed pointer are left out of
// both.
TEST(RecordedInputTest, TheGameGetsWhatTheRecordingsLinesReplay) {
    // Frame 0 moves pointer 0 before pressing it, which is a hover. Pointer 2 is pressed while 0
    // is still down, lifted, and pressed again in the last frame under the same number. The value
    // 100 / 3 has no exact float form, and the following release is at 33.3; an up line has no
    // coordinates, so this small step must still come out the same in both runs.
    const std::vector<std::vector<PointerInput>> frames = {
        {{Kind::Move, {12.5f, 40.0f}, 0}, {Kind::Down, {100.3f, 200.7f}, 0}},
        {{Kind::Move, {150.1f, 260.9f}, 0},
         {Kind::Down, {300.0f, 300.0f}, 2},
         {Kind::Move, {310.0f, 300.0f}, 2}},
        {{Kind::Move, {149.9f, 100.0f / 3.0f}, 0}, {Kind::Up, {301.0f, 300.0f}, 2}},
        {{Kind::Up, {149.9f, 33.3f}, 0}, {Kind::Down, {10.0f, 20.0f}, 2}, {Kind::Move, {11.0f, 21.5f}, 2}},
    };
    host::Engine live;
    // An empty script: the live player adds no events of its own and serves as the player the
    // recorded input goes through.
    host::InputScript none;
    host::ScriptPlayer livePlayer(none);
    host::RecordedInput recorded;
    Lines lines;
    std::vector<std::vector<PointerInput>> seen;
    for (int f = 0; f < static_cast<int>(frames.size()); ++f) {
        const host::Engine::Scope use(live);
        for (const PointerInput& p : frames[static_cast<std::size_t>(f)]) live.Context().pointers.Push(p);
        if (f == 2) live.Context().keys.Press(host::Key::R);
        // The order matters: the raw input is taken first, the player begins its frame, and then
        // Play gives the engine what the game will see and writes its lines. Reading the queue
        // before that would show the raw input.
        recorded.Take(live, 0, true);
        livePlayer.BeginFrame(live);
        recorded.Play(live, livePlayer, f, lines);
        seen.push_back(Queue(live));
        live.Context().keys.EndFrame();
    }
    EXPECT_NE(lines.text.find("1 down 300 300 2\n"), std::string::npos) << lines.text;  // the second finger
    EXPECT_EQ(lines.text.find("0 drag"), std::string::npos) << lines.text;              // a hover
    EXPECT_NE(lines.text.find("2 key R"), std::string::npos) << lines.text;

    const host::InputScript script = host::InputScript::Parse(lines.text, "rec.txt");
    host::Engine replay;
    host::ScriptPlayer player(script);
    for (int f = 0; f < static_cast<int>(frames.size()); ++f) {
        const host::Engine::Scope use(replay);
        player.Apply(replay, f);
        EXPECT_TRUE(Same(Queue(replay), seen[static_cast<std::size_t>(f)])) << "frame " << f << "\n"
                                                                            << lines.text;
        if (f == 2) {
            // A key press is not part of the pointer queue, so Same cannot notice a lost one.
            EXPECT_TRUE(replay.Context().keys.WentDown(host::Key::R));
        }
        replay.Context().keys.EndFrame();
    }
    // Two empty queues would also be equal, so these last checks make sure that real input went
    // through, down to the final move of the second finger.
    EXPECT_FALSE(seen[0].empty());
    EXPECT_EQ(seen[3].back().position, host::Vec2(11.0f, 21.5f));
    EXPECT_EQ(seen[3].back().pointerId, 2);
}

}  // namespace
