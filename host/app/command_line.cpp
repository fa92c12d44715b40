/*
 * Turns the argument words into a CommandLine and builds the usage and help texts. Parse walks the
 * words once, checking values as it reads them, and looks at combinations only after the last
 * word. Bad input leaves as a CommandLineError. The tables feed the printed texts alone: Parse
 * compares option names itself, so a new option needs a branch there as well as a row.
 */
#include "host/app/command_line.h"

#include <charconv>
#include <string_view>

namespace host {
namespace {

// The whole text must be used up: "12x" stops at the x and is refused, as are an empty text and a
// value too large for T. from_chars skips no blanks and takes no leading plus, and for an unsigned
// T it refuses a minus sign, so "--seed -1" throws.
template <typename T>
T Number(const std::string& option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw CommandLineError(option + " expects a whole number, got \"" + text + "\"");
    return value;
}

// The help text is made from these tables: a new option or script line is one more row. `synopsis`
// is the option's part of the usage line; options that only qualify another one leave it empty.
struct OptionHelp {
    std::string_view synopsis;
    std::string_view option;
    std::string_view text;
};
// Rows print in this order, both in the usage line and in the option list. A row with an empty
// synopsis is skipped by Usage but still listed by Help.
constexpr OptionHelp kOptions[] = {
    {"[--headless]", "--headless",
     "run without a window, GL or audio device, at a fixed frame time of 1/60 s"},
    {"[--frames N]", "--frames N", "run N frames and exit (default 600 headless)"},
    {"[--data-dir DIR]", "--data-dir DIR",
     "keep the save file and analytics in DIR instead of the data folder"},
    {"[--seed S]", "--seed S", "seed the shared random generator (reproducible runs)"},
    {"[--input FILE]", "--input FILE", "play an input script, one event per line (see below)"},
    {"[--trace]", "--trace",
     "print every named event call as \"event <Name>\" or \"event <Name> <payload>\", and every "
     "request to the platform as \"platform <request> <arguments>\""},
    {"[--screenshot FILE]", "--screenshot FILE",
     "in the window: write a PNG after the last of --frames N frames and exit"},
    {"[--autoplay [--levels K]]", "--autoplay",
     "the bot plays through the pointer input (exit 1 when it falls short)"},
    {"", "--levels K",
     "stop autoplay after K completed levels (default 1, or as --frames allows); with --frames N as well, "
     "the bot stops acting after them and the run lasts N frames"},
    {"[--ui-dump FILE]", "--ui-dump FILE", "at exit, write every active UI object to FILE as JSON"},
    {"[--fps]", "--fps", "show the frame-time overlay"},
    {"[--window WxH]", "--window WxH", "open the window at W x H screen coordinates (default 540x960)"},
    {"", "--help, -h", "print this help and exit"},
    {"", "--version", "print the version and exit"},
};

// One row for each kind of line that InputScript::Parse accepts; a new event kind there needs a
// row here to show up in the help.
struct ScriptLineHelp {
    std::string_view line;
    std::string_view text;
};
constexpr ScriptLineHelp kScriptLines[] = {
    {"<frame> down <x> <y>", "pointer pressed (pixels of the 540x960 surface, y down)"},
    {"<frame> drag <dx> <dy>", "pointer moved by a pixel delta"},
    {"<frame> up", "pointer released"},
    {"<frame> key <NAME>", "a key went down (R resets the game)"},
    {"<frame> focus <0|1>", "the application lost / gained focus"},
    {"<frame> pause <0|1>", "the application was resumed / paused"},
    {"<frame> click <NameOrPath>",
     "press at the centre of the active, hit-testable UI object with that path (as --ui-dump writes it) "
     "or name, release in the next frame"},
};

constexpr std::string_view kHelpEnd =
    "\nFrames count from 0; \"#\" starts a comment. A malformed line stops the run with exit code 2.\n"
    "\n"
    "Without --headless the game opens a window; with no display to show it on it exits with code 1.\n"
    "Headless runs print one JSON summary line on stdout at the end.\n"
    "\n"
    "Environment:\n"
    "  QUARRO_ASSETS     the assets folder, instead of the one installed beside the program\n"
    "  XDG_DATA_HOME     the save file lives in $XDG_DATA_HOME/quarro (default ~/.local/share/quarro)\n"
    "\n"
    "Exit codes: 0 success, 1 the run failed (autoplay fell short, no display for the window), 2 bad\n"
    "input (command line, input script, missing or malformed assets).\n";

constexpr std::string_view kProgram = "quarro";

// Appends `left` padded to `width`, then `text`; a `left` too long for the column gets a line of its own.
void AppendRow(std::string& out, std::string_view left, std::string_view text, std::size_t width) {
    out += "  ";
    out += left;
    // At least two spaces must separate the columns. With width 24, "<frame> drag <dx> <dy>" has
    // 22 characters and just fits, while "<frame> click <NameOrPath>" has 26 and pushes its text
    // to the next line.
    if (left.size() + 2 > width) {
        out += '\n';
        // The extra 2 stands for the indent already written on the line above, so the text starts
        // in the same column in both branches.
        out.append(width + 2, ' ');
    } else {
        out.append(width - left.size(), ' ');
    }
    out += text;
    out += '\n';
}

// "540x960": both sides between 64 and 8192.
std::pair<int, int> WindowSize(const std::string& option, const std::string& text) {
    // Splits at the first lower-case x and leaves the rest to Number: "540x" fails on its empty
    // second half, and "1x2x3" fails on "2x3".
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        throw CommandLineError(option + " expects WIDTHxHEIGHT, got \"" + text + "\"");
    const int w = Number<int>(option, text.substr(0, x));
    const int h = Number<int>(option, text.substr(x + 1));
    if (w < 64 || h < 64 || w > 8192 || h > 8192)
        throw CommandLineError(option + " sides must be 64 to 8192 pixels, got \"" + text + "\"");
    return {w, h};
}

}  // namespace

std::string CommandLine::Usage() {
    constexpr std::size_t kWidth = 100;
    const std::string head = "usage: " + std::string(kProgram);
    std::string out = head;
    std::size_t lineStart = 0;
    for (const OptionHelp& o : kOptions) {
        if (o.synopsis.empty()) continue;
        // The + 1 counts the space put before the synopsis. A line of 90 characters takes a
        // synopsis of 9, making exactly 100, but one of 10 wraps.
        if (out.size() - lineStart + 1 + o.synopsis.size() > kWidth) {
            out += '\n';
            // Taken after the line break but before the indent, so the indent counts towards the
            // width of the new line.
            lineStart = out.size();
            out.append(head.size(), ' ');
        }
        out += ' ';
        out += o.synopsis;
    }
    out += "\n       " + std::string(kProgram) + " --help | --version\n";
    return out;
}

std::string CommandLine::Help() {
    constexpr std::size_t kColumn = 24;
    std::string out = Usage();
    out += "\nA ball rolls along a road; slide the hole under every solid in its way.\n\nOptions:\n";
    for (const OptionHelp& o : kOptions) AppendRow(out, o.option, o.text, kColumn);
    out += "\nInput script lines (--input FILE):\n";
    for (const ScriptLineHelp& l : kScriptLines) AppendRow(out, l.line, l.text, kColumn);
    out += kHelpEnd;
    return out;
}

std::string CommandLine::Version() {
    return std::string(kProgram) + " " + QUARRO_VERSION + "\n";
}

CommandLine CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name, not an option.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the next word, so the loop does not read the value as an option. The word
        // is taken whatever it looks like: in "--input --trace" the file is named "--trace". An
        // option given twice keeps its last value.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw CommandLineError(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            cl.frames = Number<int>(a, value());
            // Zero is accepted; FrameLoop then stops before its first frame.
            if (*cl.frames < 0) throw CommandLineError("--frames must not be negative");
        } else if (a == "--data-dir") {
            cl.dataDir = value();
            // An empty path would put the save file in whatever folder the game was started from.
            if (cl.dataDir->empty()) throw CommandLineError("--data-dir needs a folder, not an empty path");
        } else if (a == "--seed") {
            cl.seed = Number<std::uint64_t>(a, value());
        } else if (a == "--input") {
            cl.input = value();
        } else if (a == "--trace") {
            cl.trace = true;
        } else if (a == "--screenshot") {
            cl.screenshot = value();
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--levels") {
            cl.levels = Number<int>(a, value());
            if (*cl.levels < 1) throw CommandLineError("--levels must be at least 1");
        } else if (a == "--ui-dump") {
            cl.uiDump = value();
        } else if (a == "--fps") {
            cl.fps = true;
        } else if (a == "--window") {
            cl.window = WindowSize(a, value());
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else {
            throw CommandLineError("unknown option \"" + a + "\"");
        }
    }
    // Reached only when every word was understood, so an unknown option beside --help still
    // throws.
    if (cl.help || cl.version) return cl;  // asked for text only: nothing else needs to fit together
    // These checks wait until all words are read, so the order of options does not matter:
    // "--levels 3 --autoplay" passes just like "--autoplay --levels 3".
    if (cl.screenshot && cl.headless) throw CommandLineError("--screenshot needs a window; drop --headless");
    if (cl.screenshot && !cl.frames) throw CommandLineError("--screenshot needs --frames N");
    if (cl.levels && !cl.autoplay) throw CommandLineError("--levels only applies with --autoplay");
    if (cl.window && cl.headless) throw CommandLineError("--window needs a window; drop --headless");
    return cl;
}

}  // namespace host
