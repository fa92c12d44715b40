/*
 * Exercises the two text parsers of the host program: one turns an input script into events
 * ordered by frame, the other turns command-line arguments into settings. The script tests pass
 * text straight to Parse together with a file name that serves to label errors, then read the
 * events back. Bad input is expected to surface as an exception. Script errors are compared word
 * for word, so changing a message means changing the table here, while command-line errors are
 * checked by exception type.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/app/command_line.h"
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
    // Eight lines of text give six events, because the comment line and the blank line produce
    // none. The assertion also guards the indexing below.
    ASSERT_EQ(e.size(), 6u);
    // The key line stands first in the text but belongs to frame 6. Sorting gives frames 3, 4, 5,
    // 6, 7, 8, which puts the key at index 3, focus at 4 and pause at 5.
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

// Number cases fall on both sides of two separate checks. nan, -inf and 1e38 are read as numbers
// and then refused by the limit, while 1e400 is too large even for a double and is reported as not
// being a number at all.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptErrors,
    ::testing::Values(
        BadLine{"x down 1 2", "bad.txt:2: frame number must be a non-negative integer"},
        BadLine{"-1 up", "bad.txt:2: frame number must be a non-negative integer"},
        BadLine{"3 down 1", "bad.txt:2: expected \"<frame> down <x> <y>\""},
        BadLine{"3 drag a 2", "bad.txt:2: coordinates must be numbers"},
        BadLine{"3 key Q", "bad.txt:2: unknown key \"Q\""},
        BadLine{"3 focus 2", "bad.txt:2: state must be 0 or 1"},
        BadLine{"3 jump", "bad.txt:2: unknown event \"jump\" (down, drag, up, key, focus, pause, click)"},
        BadLine{"3", "bad.txt:2: missing event name after the frame number"},
        BadLine{"3 down nan 2", "bad.txt:2: coordinates must be finite and within 100000 pixels"},
        BadLine{"3 drag 1 -inf", "bad.txt:2: coordinates must be finite and within 100000 pixels"},
        BadLine{"3 drag 1e38 0", "bad.txt:2: coordinates must be finite and within 100000 pixels"},
        BadLine{"3 down 1e400 0", "bad.txt:2: coordinates must be numbers"}));

TEST(InputScriptTest, AFolderIsNoScript) {
    try {
        // The system's temporary folder stands in for a wrong path, so the test needs no files of
        // its own.
        host::InputScript::Load(std::filesystem::temp_directory_path());
        FAIL() << "a folder was read as a script";
    } catch (const host::InputScriptError& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::filesystem::temp_directory_path().string() + ": is a folder, not an input script");
    }
}

TEST(CommandLineTest, ParsesTheHeadlessContract) {
    const auto cl = host::CommandLine::Parse(std::vector<std::string>{"--headless", "--frames", "10",
                                                                      "--data-dir", "/tmp/q", "--seed", "7",
                                                                      "--input", "in.txt", "--trace"});
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.frames, 10);
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_TRUE(cl.trace);
    EXPECT_EQ(cl.dataDir->string(), "/tmp/q");
}

TEST(CommandLineTest, RejectsWhatItCannotHonour) {
    using V = std::vector<std::string>;
    EXPECT_THROW(host::CommandLine::Parse(V{"--frames"}), host::CommandLineError);
    EXPECT_THROW(host::CommandLine::Parse(V{"--frames", "ten"}), host::CommandLineError);
    EXPECT_THROW(host::CommandLine::Parse(V{"--fast"}), host::CommandLineError);
    EXPECT_THROW(host::CommandLine::Parse(V{"--levels", "2"}), host::CommandLineError);
    EXPECT_THROW(host::CommandLine::Parse(V{"--data-dir", ""}), host::CommandLineError);
    // Each option here is known and has its value; it is the combination that is refused. The same
    // holds for the headless window below, whose size is accepted when given alone.
    EXPECT_THROW(host::CommandLine::Parse(V{"--headless", "--screenshot", "a.png", "--frames", "3"}),
                 host::CommandLineError);
    EXPECT_THROW(host::CommandLine::Parse(V{"--window", "1080"}), host::CommandLineError);
    // Well formed as width and height, yet refused, so the size itself is checked as well as its
    // shape.
    EXPECT_THROW(host::CommandLine::Parse(V{"--window", "10x20"}), host::CommandLineError);
    EXPECT_THROW(host::CommandLine::Parse(V{"--headless", "--window", "1080x1920"}), host::CommandLineError);
}

TEST(CommandLineTest, AWindowSizeIsWidthByHeight) {
    const auto cl = host::CommandLine::Parse(std::vector<std::string>{"--window", "1080x1920"});
    EXPECT_EQ(cl.window, (std::pair{1080, 1920}));
}

TEST(CommandLineTest, HelpAndVersionAreAnsweredWhateverElseIsGiven) {
    using V = std::vector<std::string>;
    // Both argument lists without their last word are rejected in the test above. Asking for help
    // or the version lifts such checks between options, but an unknown option still throws.
    EXPECT_TRUE(host::CommandLine::Parse(V{"--headless", "--screenshot", "a.png", "--help"}).help);
    EXPECT_TRUE(host::CommandLine::Parse(V{"--levels", "2", "--version"}).version);
    EXPECT_THROW(host::CommandLine::Parse(V{"--help", "--fast"}), host::CommandLineError);
    // With start position 0, rfind can match only at the very beginning, so a result of 0 means
    // "starts with".
    EXPECT_EQ(host::CommandLine::Version().rfind("quarro ", 0), 0u);
    // The error synopsis stays a short prefix of the full help.
    EXPECT_EQ(host::CommandLine::Help().rfind(host::CommandLine::Usage(), 0), 0u);
}

}  // namespace
