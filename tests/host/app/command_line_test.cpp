/*
 * Checks how a list of arguments becomes a set of options, or a CommandLineError whose text tells
 * the user what to change. The lists hold no program name; they start with the first argument
 * proper. Accepted lines are checked through the fields of the parsed result, while refused ones
 * mostly go through Refusal, which turns the exception into a string so that the whole message can
 * be compared. Requests for help or the version outrank the other problems on a line, and a group
 * of tests fixes where that priority ends.
 */
#include "host/app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::CommandLine;
using host::CommandLineError;
using Args = std::vector<std::string>;

// The message Parse refuses `args` with, or "" when it takes them.
std::string Refusal(const Args& args) {
    try {
        CommandLine::Parse(args);
    } catch (const CommandLineError& e) {
        return e.what();
    }
    return "";
}

TEST(CommandLineTest, TheClockIsALocalTimeToTheSecond) {
    EXPECT_EQ(CommandLine::Parse(Args{"--headless", "--clock", "2026-06-01 23:30:00"}).clock,
              "2026-06-01 23:30:00");
    // These are a date with no time, an hour past 23, a word, and a "T" where the space belongs.
    // The exception's type is what counts here, not its wording.
    for (const char* bad : {"2026-06-01", "2026-06-01 24:00:00", "tomorrow", "2026-06-01T23:30:00"}) {
        EXPECT_THROW(CommandLine::Parse(Args{"--clock", bad}), CommandLineError) << bad;
    }
}

TEST(CommandLineTest, ParsesTheHeadlessContract) {
    const auto cl = CommandLine::Parse(Args{"--headless", "--frames", "10", "--data-dir", "/tmp/q", "--seed",
                                            "7", "--input", "in.txt", "--trace"});
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.frames, 10);
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_TRUE(cl.trace);
    EXPECT_EQ(cl.dataDir->string(), "/tmp/q");
}

TEST(CommandLineTest, AValueFollowsItsOptionAsTheNextArgumentOrAfterAnEqualsSign) {
    // Both forms are mixed on one line on purpose. The value begins after the first equals sign,
    // so "--data-dir=/tmp/q=1" keeps its second one and names the folder "/tmp/q=1".
    const auto cl = CommandLine::Parse(Args{"--headless", "--frames=10", "--seed", "7",
                                            "--clock=2026-06-01 23:30:00", "--data-dir=/tmp/q=1"});
    EXPECT_EQ(cl.frames, 10);
    EXPECT_EQ(cl.seed, 7u);
    EXPECT_EQ(cl.clock, "2026-06-01 23:30:00");
    EXPECT_EQ(cl.dataDir->string(), "/tmp/q=1");
    // A value that looks like an option is still the value.
    EXPECT_EQ(CommandLine::Parse(Args{"--autoplay", "--ui-dump", "--trace"}).uiDump->string(), "--trace");
    // "--" ends the options; the game takes nothing after them.
    EXPECT_TRUE(CommandLine::Parse(Args{"--headless", "--"}).headless);
}

TEST(CommandLineTest, RefusesWhatItCannotHonourNamingTheProblem) {
    // The messages are compared whole, so a change of wording must be made here too. A shortened
    // option is refused even when it fits a single name: "--fra" suggests --frames, while "--f"
    // fits two and suggests both. Some rows have nothing wrong in any one argument and fail on the
    // combination, such as --levels without --autoplay or --screenshot with --headless.
    const struct {
        Args args;
        std::string message;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames expects a whole number, got \"ten\""},
        {{"--frames=-1"}, "--frames must not be negative"},
        {{"--fast"}, "unknown option \"--fast\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"--headless=yes"}, "--headless takes no value, got \"--headless=yes\""},
        {{"--head", "--frames", "1"},
         "unknown option \"--head\" (options are not abbreviated: did you mean --headless?)"},
        {{"--fra=10"}, "unknown option \"--fra\" (options are not abbreviated: did you mean --frames?)"},
        {{"--f", "1"},
         "unknown option \"--f\" (options are not abbreviated: did you mean --frames or --fps?)"},
        {{"level1.txt"}, "unexpected argument \"level1.txt\""},
        {{"--headless", "--", "--trace"}, "unexpected argument \"--trace\""},
        {{"--levels", "2"}, "--levels only applies with --autoplay"},
        {{"--data-dir", ""}, "--data-dir needs a folder, not an empty path"},
        {{"--data-dir="}, "--data-dir needs a folder, not an empty path"},
        {{"--headless", "--screenshot", "a.png", "--frames", "3"},
         "--screenshot needs a window; drop --headless"},
        {{"--window", "1080"}, "--window expects WIDTHxHEIGHT, got \"1080\""},
        {{"--window", "10x20"}, "--window sides must be 64 to 8192 pixels, got \"10x20\""},
        {{"--headless", "--window", "1080x1920"}, "--window needs a window; drop --headless"},
        // The first problem of the line is the one reported.
        {{"--frames", "x", "--fast"}, "--frames expects a whole number, got \"x\""},
    };
    for (const auto& c : cases) {
        std::string line;
        // The brackets make an empty argument visible: the row with an empty folder prints as "
        // [--data-dir] []".
        for (const auto& a : c.args) line += " [" + a + "]";
        EXPECT_EQ(Refusal(c.args), c.message) << line;
    }
}

TEST(CommandLineTest, AWindowSizeIsWidthByHeight) {
    const auto cl = CommandLine::Parse(Args{"--window", "1080x1920"});
    EXPECT_EQ(cl.window, (std::pair{1080, 1920}));
}

// Each accepted line here also holds something that would be refused without the question, so a
// refusal has to wait until the rest of the line has been looked at. "--frames x" followed by
// --fast is an error in the table above, yet followed by --version it is answered.
TEST(CommandLineTest, HelpAndVersionAreAnsweredWhateverElseIsGiven) {
    EXPECT_TRUE(CommandLine::Parse(Args{"--headless", "--screenshot", "a.png", "--help"}).help);
    EXPECT_TRUE(CommandLine::Parse(Args{"--levels", "2", "--version"}).version);
    EXPECT_TRUE(CommandLine::Parse(Args{"--help", "--fast", "extra", "--frames=ten"}).help);
    EXPECT_TRUE(CommandLine::Parse(Args{"--head", "-h"}).help);
    EXPECT_TRUE(CommandLine::Parse(Args{"--frames", "x", "--version"}).version);
    // Given as a value, or after "--", it is no question.
    EXPECT_THROW(CommandLine::Parse(Args{"--headless", "--", "--help"}), CommandLineError);
    // --input takes the next argument as its value whatever it looks like, so "--help" is a file
    // name here.
    EXPECT_FALSE(CommandLine::Parse(Args{"--autoplay", "--input", "--help"}).help);
}

TEST(CommandLineTest, TheVersionNamesTheLicence) {
    const std::string version = CommandLine::Version();
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means "begins with". The check of the synopsis below works the same way.
    EXPECT_EQ(version.rfind("quarro ", 0), 0u);
    EXPECT_NE(version.find("\nLicense: MIT."), std::string::npos) << version;
    // The error synopsis stays a short prefix of the full help.
    EXPECT_EQ(CommandLine::Help().rfind(CommandLine::Usage(), 0), 0u);
}

}  // namespace
