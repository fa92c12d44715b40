#include <gtest/gtest.h>

#include <filesystem>

#include "host/app/input_script.h"

namespace {

using host::InputScript;
using host::ScriptEvent;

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
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].frame, 3);
    EXPECT_EQ(e[0].kind, ScriptEvent::Kind::Down);
    EXPECT_EQ(e[0].value, host::Vec2(270, 800));
    EXPECT_EQ(e[1].value, host::Vec2(-12.5f, 0));
    EXPECT_EQ(e[3].kind, ScriptEvent::Kind::Key);
    EXPECT_EQ(e[3].key, host::Key::R);
    EXPECT_FALSE(e[4].flag);
    EXPECT_TRUE(e[5].flag);
    EXPECT_EQ(script.EventsAt(4).size(), 1u);
    EXPECT_TRUE(script.EventsAt(9).empty());
}

TEST(InputScriptTest, AClickNamesTheRestOfTheLine) {
    const auto script = InputScript::Parse(
        "3 click ShareButton\n4 click  Canvas/Settings/Item 2  # a dropdown item\n", "click.txt");
    ASSERT_EQ(script.Events().size(), 2u);
    EXPECT_EQ(script.Events()[0].kind, ScriptEvent::Kind::Click);
    EXPECT_EQ(script.Events()[0].target, "ShareButton");
    EXPECT_EQ(script.Events()[1].target, "Canvas/Settings/Item 2");
    EXPECT_EQ(script.Events()[1].line, 2);
}

struct BadLine {
    const char* text;
    const char* message;
};

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NameFileLineAndProblem) {
    try {
        InputScript::Parse(std::string("0 up\n") + GetParam().text, "bad.txt");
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
                "bad.txt:2: unknown event \"jump\" (down, drag, up, key, focus, pause, click, clock)"},
        BadLine{"3 clock 2026-06-01", "bad.txt:2: expected \"<frame> clock <YYYY-MM-DD> <HH:MM:SS>\""},
        BadLine{"3 clock 2026-06-31 08:00:00",
                "bad.txt:2: \"2026-06-31 08:00:00\" is not a local time YYYY-MM-DD HH:MM:SS"},
        BadLine{"3", "bad.txt:2: missing event name after the frame number"},
        BadLine{"3 click", "bad.txt:2: expected \"<frame> click <NameOrPath>\""},
        BadLine{"3 down nan 2", "bad.txt:2: coordinates must be finite and within 100000 pixels"},
        BadLine{"3 drag 1 -inf", "bad.txt:2: coordinates must be finite and within 100000 pixels"},
        BadLine{"3 drag 1e38 0", "bad.txt:2: coordinates must be finite and within 100000 pixels"},
        BadLine{"3 down 1e400 0", "bad.txt:2: coordinates must be numbers"}));

TEST(InputScriptTest, AFolderIsNoScript) {
    try {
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
    EXPECT_EQ(script.Events()[0].time, "2026-06-02 07:59:59");
    EXPECT_TRUE(script.HasClockLines());
    EXPECT_FALSE(InputScript::Parse("1 up\n", "x.txt").HasClockLines());
}

}  // namespace
