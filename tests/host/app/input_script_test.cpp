/*
 * Checks the text format of input scripts in both directions. Parse turns text into an optional
 * header and a list of events sorted by frame, or throws an InputScriptError that begins with the
 * file name and, for a bad line, its number. Format appends lines for an event or a header to a
 * string, and the round-trip tests feed that string back to Parse and compare field by field.
 * Header lines must come before the first event line, a rule that also shapes the two error
 * suites: one starts its scripts with an event, the other with a header line.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/app/input_script.h"

namespace {

using host::InputScript;
using host::ScriptEvent;

// The key line of frame 6 is written first and must come out fourth, after frames 3, 4 and 5.
// Comments, whole or at the end of a line, and blank lines leave no event.
TEST(InputScriptTest, ParsesEveryEventKindSortedByFrame) {
    const auto script = InputScript::Parse(
        "# a tap, a drag and a reset\n"
        "6 key R\n"
        "3 down 270 800   # press\n"
        "4 drag -12.5 0\n"
        "\n"
        "5 up\n"
        "7 focus 0\n"
        "8 pause 1\n",
        "tap.txt");
    const auto& e = script.Events();
    // Stops the test when the count is wrong, since the lines below index into the list.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].frame, 3);
    EXPECT_EQ(e[0].kind, ScriptEvent::Kind::Down);
    EXPECT_EQ(e[0].value, host::Vec2(270, 800));
    EXPECT_EQ(e[1].value, host::Vec2(-12.5f, 0));
    EXPECT_EQ(e[3].kind, ScriptEvent::Kind::Key);
    EXPECT_EQ(e[3].key, host::Key::R);
    EXPECT_FALSE(e[4].flag);
    EXPECT_TRUE(e[5].flag);
    // Looks events up by frame number, not by place in the list; a frame without events gives an
    // empty result.
    EXPECT_EQ(script.EventsAt(4).size(), 1u);
    EXPECT_TRUE(script.EventsAt(9).empty());
}

TEST(InputScriptTest, AClickNamesTheRestOfTheLine) {
    const auto script = InputScript::Parse(
        "3 click ShareButton\n4 click  Canvas/Settings/Item 2  # a dropdown item\n", "click.txt");
    ASSERT_EQ(script.Events().size(), 2u);
    EXPECT_EQ(script.Events()[0].kind, ScriptEvent::Kind::Click);
    EXPECT_EQ(script.Events()[0].target, "ShareButton");
    // Spaces inside the name belong to it, while those before it and those between it and the
    // comment are dropped.
    EXPECT_EQ(script.Events()[1].target, "Canvas/Settings/Item 2");
    // Lines are counted from 1 in the text as given, so an event can be traced back to its place
    // in the script.
    EXPECT_EQ(script.Events()[1].line, 2);
}

// The text may hold more than one line, for faults that need an earlier line to show up.
struct BadLine {
    const char* text;
    const char* message;
};

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NameFileLineAndProblem) {
    try {
        InputScript::Parse(std::string("0 up\n") + GetParam().text, "bad.txt");
        // Reached when Parse returns normally. FAIL records the failure and leaves the function,
        // so the handler below is not involved.
        FAIL() << "accepted: " << GetParam().text;
    } catch (const host::InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptErrors,
    ::testing::Values(
        BadLine{"x down 1 2", "bad.txt:2: frame number must be a non-negative integer"},
        BadLine{"-1 up", "bad.txt:2: frame number must be a non-negative integer"},
        BadLine{"3 down 1", "bad.txt:2: expected \"<frame> down <x> <y>\""},
        BadLine{"3 drag a 2", "bad.txt:2: coordinates must be numbers"},
        BadLine{"3 key Q", "bad.txt:2: unknown key \"Q\""},
        BadLine{"3 focus 2", "bad.txt:2: state must be 0 or 1"},
        BadLine{"3 jump",
                "bad.txt:2: unknown event \"jump\" (down, drag, up, key, focus, pause, click, clock, dt, "
                "screen, check, end)"},
        BadLine{"3 up 16", "bad.txt:2: the pointer must be a number from 0 to 15"},
        BadLine{"3 down 1 2 3 4", "bad.txt:2: expected \"<frame> down <x> <y>\""},
        BadLine{"3 dt 0", "bad.txt:2: the delta time must be a positive number of seconds"},
        BadLine{"3 dt nan", "bad.txt:2: the delta time must be a positive number of seconds"},
        BadLine{"3 dt 0.1\n3 dt 0.2", "bad.txt:3: a second dt line for frame 3"},
        BadLine{"3 screen 540 0",
                "bad.txt:2: the screen's sides must be whole numbers of pixels, 1 to 16384"},
        BadLine{"3 check", "bad.txt:2: expected \"<frame> check <digest>\""},
        BadLine{"3 end {}\n4 end {}", "bad.txt:3: a second end line"},
        BadLine{"seed 7", "bad.txt:2: \"seed\" belongs to the header, before the first event line"},
        BadLine{"3 clock 2026-06-01", "bad.txt:2: expected \"<frame> clock <YYYY-MM-DD> <HH:MM:SS>\""},
        BadLine{"3 clock 2026-06-31 08:00:00",
                "bad.txt:2: \"2026-06-31 08:00:00\" is not a local time YYYY-MM-DD HH:MM:SS"},
        BadLine{"3", "bad.txt:2: missing event name after the frame number"},
        BadLine{"3 click", "bad.txt:2: expected \"<frame> click <NameOrPath>\""},
        BadLine{"3 down nan 2", "bad.txt:2: coordinates must be finite and within 100000 pixels"},
        BadLine{"3 drag 1 -inf", "bad.txt:2: coordinates must be finite and within 100000 pixels"},
        BadLine{"3 drag 1e38 0", "bad.txt:2: coordinates must be finite and within 100000 pixels"},
        BadLine{"3 down 1e400 0", "bad.txt:2: coordinates must be numbers"}));

struct BadHeader {
    const char* text;
    const char* message;
};

class InputScriptHeaderErrors : public ::testing::TestWithParam<BadHeader> {};

TEST_P(InputScriptHeaderErrors, NameFileLineAndProblem) {
    try {
        InputScript::Parse(std::string("version 1.0\n") + GetParam().text, "rec.txt");
        FAIL() << "accepted: " << GetParam().text;
    } catch (const host::InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// In the unclosed case the quotes around "array" are escaped with backslashes, so they are part of
// the text and do not end it. The reminder has two texts where three are needed, and the last case
// has one text too many; leftovers are refused rather than ignored.
INSTANTIATE_TEST_SUITE_P(
    Directives, InputScriptHeaderErrors,
    ::testing::Values(
        BadHeader{"version 2.0", "rec.txt:2: a second \"version\" line"},
        BadHeader{"seed -3", "rec.txt:2: expected \"seed <whole number>\""},
        BadHeader{"clock 2026-02-30 10:00:00",
                  "rec.txt:2: \"2026-02-30 10:00:00\" is not a local time YYYY-MM-DD HH:MM:SS"},
        BadHeader{"save level", "rec.txt:2: expected \"save <key> <whole number or \\\"text\\\">\""},
        BadHeader{"save level 1.5", "rec.txt:2: expected \"save <key> <whole number or \\\"text\\\">\""},
        BadHeader{"save Skins \"{\\\"array\\\":[0]}",
                  "rec.txt:2: expected \"save <key> <whole number or \\\"text\\\">\": a quote is not closed"},
        BadHeader{"reminder 2027-01-04 08:00:00 \"Vantellor\" \"sub\"",
                  "rec.txt:2: expected \"reminder <YYYY-MM-DD> <HH:MM:SS> <\\\"title\\\"> <\\\"subtitle\\\"> "
                  "<\\\"body\\\">\""},
        BadHeader{"save a \"x\" \"y\"",
                  "rec.txt:2: expected \"save <key> <whole number or \\\"text\\\">\""}));

TEST(InputScriptTest, AFolderIsNoScript) {
    try {
        // The temporary folder is used because it exists wherever the test runs. Some systems let
        // a folder be opened like a file and fail only on reading, so it needs an answer of its
        // own. The message has no line number, as no line was read.
        host::InputScript::Load(std::filesystem::temp_directory_path());
        FAIL() << "a folder was read as a script";
    } catch (const host::InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::filesystem::temp_directory_path().string() + ": is a folder, not an input script");
    }
}

TEST(InputScriptTest, AClockLineSetsTheLocalTimeOfItsFrame) {
    const InputScript script = InputScript::Parse("12 clock 2026-06-02 07:59:59\n", "clock.txt");
    ASSERT_EQ(script.Events().size(), 1u);
    EXPECT_EQ(script.Events()[0].kind, ScriptEvent::Kind::Clock);
    // The date and the time are two words on the line but are kept as one string with a space
    // between them.
    EXPECT_EQ(script.Events()[0].time, "2026-06-02 07:59:59");
    EXPECT_TRUE(script.HasClockLines());
    EXPECT_FALSE(InputScript::Parse("1 up\n", "x.txt").HasClockLines());
}

// Every line a recording writes reads back as the event it was written from, to the last bit of its
// numbers: a replay depends on it.
TEST(InputScriptTest, FormattedEventsReadBackAsTheyWere) {
    // Fields that a test event does not set keep their defaults and are compared as well, so a
    // field that Parse fills by mistake is noticed.
    auto event = [](int frame, ScriptEvent::Kind kind) {
        ScriptEvent e;
        e.frame = frame;
        e.kind = kind;
        return e;
    };
    // The events are listed in frame order, and several share a frame. The comparison goes by
    // index, so sorting must keep the written order within a frame: frame 2 has an up, a drag,
    // another up and a key, and swapping them would change the replay.
    std::vector<ScriptEvent> events;
    ScriptEvent e = event(0, ScriptEvent::Kind::Down);
    // A float can need nine significant digits to read back as the same value, so printing with
    // the usual six would lose the end of this one.
    e.value = host::Vec2(270.33333f, 719.9f);
    events.push_back(e);
    e = event(0, ScriptEvent::Kind::Dt);
    e.value = host::Vec2(0.016667f, 0.0f);
    events.push_back(e);
    e = event(1, ScriptEvent::Kind::Drag);
    // A very small number may be written with an exponent, which Parse must then accept.
    e.value = host::Vec2(-0.1f, 1e-7f);
    events.push_back(e);
    events.push_back(event(2, ScriptEvent::Kind::Up));
    e = event(2, ScriptEvent::Kind::Drag);
    e.value = host::Vec2(3.0f, -4.5f);
    e.pointer = 3;
    events.push_back(e);
    e = event(2, ScriptEvent::Kind::Up);
    // 15 is the highest pointer number the parser takes.
    e.pointer = 15;
    events.push_back(e);
    e = event(2, ScriptEvent::Kind::Key);
    e.key = host::Key::Escape;
    events.push_back(e);
    e = event(3, ScriptEvent::Kind::Focus);
    e.flag = true;
    events.push_back(e);
    events.push_back(event(3, ScriptEvent::Kind::Pause));
    e = event(4, ScriptEvent::Kind::Click);
    e.target = "Canvas/Settings/Item 2";
    events.push_back(e);
    e = event(5, ScriptEvent::Kind::Clock);
    e.time = "2027-01-03 08:00:00";
    events.push_back(e);
    e = event(6, ScriptEvent::Kind::Screen);
    e.value = host::Vec2(1080, 1920);
    events.push_back(e);
    e = event(60, ScriptEvent::Kind::Check);
    // The digest contains spaces, so it has to be taken as the rest of the line and not as one
    // word.
    e.target = "level=0 coins=0 ball_z=7.117";
    events.push_back(e);
    e = event(61, ScriptEvent::Kind::End);
    e.target = R"({"frames":61,"screens":["Game", "Succeed"]})";
    events.push_back(e);

    std::string text;
    // Format adds to the end of the string, so the loop builds one script in the order of the
    // list.
    for (const ScriptEvent& one : events) InputScript::Format(one, text);
    const InputScript back = InputScript::Parse(text, "rec.txt");
    ASSERT_EQ(back.Events().size(), events.size()) << text;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ScriptEvent& a = events[i];
        const ScriptEvent& b = back.Events()[i];
        EXPECT_EQ(a.frame, b.frame) << i;
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.value, b.value) << i;  // exactly: no digit lost
        EXPECT_EQ(a.pointer, b.pointer) << i;
        EXPECT_EQ(a.key, b.key) << i;
        EXPECT_EQ(a.flag, b.flag) << i;
        EXPECT_EQ(a.target, b.target) << i;
        EXPECT_EQ(a.time, b.time) << i;
    }
    // The frame time comes from the dt line of frame 0. Frame 1 has events but no dt line, so it
    // has no value of its own rather than a zero.
    EXPECT_EQ(back.DeltaAt(0), 0.016667f);
    EXPECT_EQ(back.DeltaAt(1), std::nullopt);
    EXPECT_EQ(back.EndFrame(), 61);
}

TEST(InputScriptTest, AHeaderReadsBackWithTextsThatLookLikeComments) {
    host::ScriptHeader header;
    header.version = "1.4.0 (web)";
    header.assets = "0123456789abcdef";
    // The largest 64-bit unsigned number, which a signed type or a double could not hold exactly.
    header.seed = 18446744073709551615ULL;
    header.clock = "2027-01-03 01:45:12";
    // The entries must come back in this order and with the same kind, number or text. The third
    // text holds a "#", which starts a comment outside quotes but not inside them. "odd key" has a
    // space, which would otherwise separate the key from its value. The last entry is the lowest
    // 32-bit integer, where dropping the sign first would overflow that type.
    header.save = {{.key = "level", .integer = 7, .text = ""},
                   {.key = "Skins", .isText = true, .text = R"({"array":[0,1,5]})"},
                   {.key = "NEXT_REWARD", .isText = true, .text = "01/04/2027 08:00:00 # not a comment"},
                   {.key = "odd key", .isText = true, .text = ""},
                   {.key = "Coins", .integer = -2147483648LL, .text = ""}};
    // The body holds both a quote and a "#", so the quotes must be escaped on writing for the "#"
    // to stay inside the text.
    header.reminders = {{"2027-01-04 08:00:00", "Vantellor", "Come to claim your reward", "a \"#1\" body"}};
    std::string text = "# a recording\n";
    // The header is added behind the comment line already in the string, and the event line added
    // next ends it.
    InputScript::Format(header, text);
    text += "0 down 1 2\n";
    const InputScript back = InputScript::Parse(text, "rec.txt");
    EXPECT_EQ(back.Header().version, header.version);
    EXPECT_EQ(back.Header().assets, header.assets);
    EXPECT_EQ(back.Header().seed, header.seed);
    EXPECT_EQ(back.Header().clock, header.clock);
    EXPECT_EQ(back.Header().save, header.save) << text;
    EXPECT_EQ(back.Header().reminders, header.reminders) << text;
    EXPECT_EQ(back.Events().size(), 1u);
    // A script without a header has none, and plays as before.
    EXPECT_FALSE(InputScript::Parse("0 up\n", "x.txt").Header().version.has_value());
}

}  // namespace
