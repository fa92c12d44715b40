/*
 * Turns the words of a command line into a CommandLine and builds the texts for --help and
 * --version. Parse hands the words to getopt_long, checks that each long option is spelt in full
 * and lets Apply store its value; the first problem is held back until the whole line is read, and
 * after that come the checks on options that do not fit together. Two tables have to be kept in
 * step by hand: kLongOptions decides what is accepted, kOptions what the help shows. getopt_long
 * keeps its place in global variables, so two calls of Parse must not overlap.
 */
#include "host/app/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "host/platform/local_time.h"

namespace host {
namespace {

// The target type sets the range: a value too large for T is refused like any other bad text, and
// so is a minus sign when T is unsigned.
template <typename T>
T Number(const std::string& option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars is content with a leading number, so the end is checked too: "12x" gives 12 with
    // ptr at the "x" and is refused. Empty text, a leading space and a leading "+" fail through
    // ec.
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
// Row order is the order in both the usage line and the option list. A row here does not make an
// option work: that also takes an Option code, a row in kLongOptions and a case in Apply.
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
    {"[--clock TIME]", "--clock TIME",
     "the local time at frame 0, \"YYYY-MM-DD HH:MM:SS\"; it then advances by the frame time"},
    {"[--record FILE]", "--record FILE",
     "write the session's recording to FILE as well (a window's session always records itself in the "
     "data folder's recordings/)"},
    {"[--replay FILE [--replay-anyway]]", "--replay FILE",
     "play a recording again, headless or in the window, from its own save file, seed and clock; it "
     "stops with exit code 3 where the game departs from the recording"},
    {"", "--replay-anyway", "replay a recording made by another version or with other assets"},
    {"", "--help, -h", "print this help and exit"},
    {"", "--version", "print the version and exit"},
};

struct ScriptLineHelp {
    std::string_view line;
    std::string_view text;
};
// Text for Help alone; a change to a row changes what is printed, not what a script may hold.
constexpr ScriptLineHelp kScriptLines[] = {
    {"<frame> down <x> <y>", "pointer pressed (pixels of the 540x960 surface, y down)"},
    {"<frame> drag <dx> <dy>", "pointer moved by a pixel delta"},
    {"<frame> up", "pointer released"},
    {"<frame> key <NAME>", "a key went down (R resets the game)"},
    {"<frame> focus <0|1>", "the application lost / gained focus"},
    {"<frame> pause <0|1>", "the application was resumed / paused"},
    {"<frame> click <NameOrPath>",
     "press at the centre of the active, hit-testable UI object with that path (as --ui-dump writes it) "
     "or name (the rest of the line), release in the next frame"},
    {"<frame> clock <YYYY-MM-DD> <HH:MM:SS>", "set the local time, as a player changing the device clock"},
    {"<frame> dt <seconds>", "the frame's delta time (without one: 1/60 s)"},
    {"<frame> screen <w> <h>", "the drawable surface's size in pixels from this frame on"},
    {"<frame> check <digest>", "a recording's checkpoint: the game's state after this frame"},
    {"<frame> end <summary>", "a recording's end: the run stopped before this frame, with this summary"},
};

// Added to the help as it stands, without AppendRow's wrapping, so the line breaks are set by
// hand.
constexpr std::string_view kHelpEnd =
    "\nFrames count from 0; \"#\" starts a comment. A malformed line stops the run with exit code 2.\n"
    "down, drag and up may end in a pointer's number, 0 to 15 (default 0): a recording's other fingers.\n"
    "A recording starts with directive lines: version, assets, seed, clock, \"save <key> <value>\" and\n"
    "\"reminder <due> <title> <subtitle> <body>\".\n"
    "\n"
    "An option's value follows it as \"--frames 10\" or \"--frames=10\"; \"--\" ends the options. Options\n"
    "are spelt out in full: a shortened one (\"--head\") is refused, not guessed.\n"
    "\n"
    "Without --headless the game opens a window; with no display to show it on it exits with code 1.\n"
    "Headless runs print one JSON summary line on stdout at the end.\n"
    "\n"
    "Recordings: every session in the window records itself in the data folder's recordings/ (the\n"
    "newest ten are kept, at most 20 MB together). To report a bug, send the newest file there with it;\n"
    "\"quarro --replay FILE\" plays it again (\"--headless\" at once, with the summary line).\n"
    "\n"
    "Environment:\n"
    "  QUARRO_ASSETS     the assets folder, instead of the one installed beside the program\n"
    "  XDG_DATA_HOME     the save file lives in $XDG_DATA_HOME/quarro (default ~/.local/share/quarro)\n"
    "  TZ, LC_TIME       the local time zone, and the date-and-time form the daily reward times are kept in\n"
    "\n"
    "Exit codes: 0 success, 1 the run failed (autoplay fell short, no display for the window, another\n"
    "quarro running on the same data folder, standard output not writable), 2 bad input (command\n"
    "line, input script, missing or malformed assets, a recording of another version), 3 a replay that\n"
    "departs from its recording.\n";

// Serves as the name in the printed texts and as argv[0] for getopt_long. Answer passes its data()
// to a "%s", so it has to remain a view of a whole, null-terminated literal.
constexpr std::string_view kProgram = "quarro";

// Appends `left` padded to `width`, then `text` wrapped at kLineWidth columns under itself; a `left` too
// long for the column gets a line of its own.
constexpr std::size_t kLineWidth = 100;
void AppendRow(std::string& out, std::string_view left, std::string_view text, std::size_t width) {
    const std::size_t indent = width + 2;
    out += "  ";
    out += left;
    // At least two spaces must separate the columns. With a width of 24, a `left` of 22 characters
    // still fits and gets 2 spaces of padding; one of 23 moves the text to the next line. Either
    // way the text starts at column 26.
    if (left.size() + 2 > width) {
        out += '\n';
        out.append(indent, ' ');
    } else {
        out.append(width - left.size(), ' ');
    }
    std::size_t column = indent;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // The 1 is the space before the word. A word that comes first on its line is written even
        // if it is too long, since a new line would give it no more room.
        if (column > indent && column + 1 + word.size() > kLineWidth) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        // After the last word there is no space, and npos + 1 wraps round to 0: without this case
        // substr would return the same text again and the loop would not end.
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    }
    out += '\n';
}

// "540x960": both sides between 64 and 8192.
std::pair<int, int> WindowSize(const std::string& option, const std::string& text) {
    // The split is at the first "x", so "540x960x2" leaves "960x2" for the height, which Number
    // refuses. A capital "X" does not count as the separator.
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        throw CommandLineError(option + " expects WIDTHxHEIGHT, got \"" + text + "\"");
    const int w = Number<int>(option, text.substr(0, x));
    const int h = Number<int>(option, text.substr(x + 1));
    if (w < 64 || h < 64 || w > 8192 || h > 8192)
        throw CommandLineError(option + " sides must be 64 to 8192 pixels, got \"" + text + "\"");
    return {w, h};
}

// The long options as getopt_long reads them; each returns its Option code.
enum Option : int {
    // Codes start above every character value, so they cannot be mistaken for a short option's
    // letter, for getopt's '?' and ':' or for the 1 that stands for a plain argument.
    kHeadless = 256,
    kFrames,
    kDataDir,
    kSeed,
    kInput,
    kTrace,
    kScreenshot,
    kAutoplay,
    kLevels,
    kUiDump,
    kFps,
    kWindow,
    kClock,
    kRecord,
    kReplay,
    kReplayAnyway,
    kVersion,
    // Sharing the letter's own value lets -h and --help arrive at the same case in Apply.
    kHelp = 'h',  // also -h
};
// The row with a null name ends the table for getopt_long and for the loops in Exact and Misfit,
// so it must stay last. Each flag pointer is null, which makes getopt_long return the row's code
// instead of storing it.
constexpr option kLongOptions[] = {
    {"headless", no_argument, nullptr, kHeadless},
    {"frames", required_argument, nullptr, kFrames},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"seed", required_argument, nullptr, kSeed},
    {"input", required_argument, nullptr, kInput},
    {"trace", no_argument, nullptr, kTrace},
    {"screenshot", required_argument, nullptr, kScreenshot},
    {"autoplay", no_argument, nullptr, kAutoplay},
    {"levels", required_argument, nullptr, kLevels},
    {"ui-dump", required_argument, nullptr, kUiDump},
    {"fps", no_argument, nullptr, kFps},
    {"window", required_argument, nullptr, kWindow},
    {"clock", required_argument, nullptr, kClock},
    {"record", required_argument, nullptr, kRecord},
    {"replay", required_argument, nullptr, kReplay},
    {"replay-anyway", no_argument, nullptr, kReplayAnyway},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// "--frames=10" -> "--frames".
std::string_view OptionName(std::string_view text) {
    // Without a "=" find returns npos, and substr then keeps the whole text.
    return text.substr(0, text.find('='));
}

// Expects the name with its two dashes and without a value, as OptionName returns it. The result
// points into kLongOptions, or is null when no option has exactly this name.
const option* Exact(std::string_view name) {
    for (const option* o = kLongOptions; o->name; ++o) {
        if (name == std::string("--") + o->name) return o;
    }
    return nullptr;
}

// What is wrong with an argument getopt_long did not take as given: a value too few or too many, an
// unknown option, or the start of one or more options (which getopt_long would guess from; we do not).
std::string Misfit(std::string_view text, bool missingValue, int shortOption) {
    // A single dash means a short option. Its letter comes from getopt's optopt, because in a
    // group such as "-xh" the text alone does not tell which letter was refused.
    if (text.substr(0, 2) != "--") {
        const char c = shortOption > 0 ? static_cast<char>(shortOption) : '?';
        return "unknown option \"-" + std::string(1, c) + "\"";
    }
    const std::string_view name = OptionName(text);
    // A known name means that the value is the trouble: "--frames" at the end of the line lacks
    // one, while "--trace=1" has one too many.
    if (const option* o = Exact(name)) {
        if (missingValue || o->has_arg == required_argument) return std::string(name) + " needs a value";
        return std::string(name) + " takes no value, got \"" + std::string(text) + "\"";
    }
    std::string matches;
    for (const option* o = kLongOptions; o->name; ++o) {
        const std::string full = std::string("--") + o->name;
        // Matches are listed in table order: "--re" suggests "--record or --replay or
        // --replay-anyway". The length check keeps a bare "--", as left from "--=x", from matching
        // every option.
        if (name.size() > 2 && full.starts_with(name)) matches += (matches.empty() ? "" : " or ") + full;
    }
    std::string out = "unknown option \"" + std::string(name) + "\"";
    if (!matches.empty()) out += " (options are not abbreviated: did you mean " + matches + "?)";
    return out;
}

// Takes one option and its value into `cl`; throws CommandLineError for a value it cannot use.
void Apply(CommandLine& cl, Option option, const std::string& name, const std::string& value) {
    // An option given twice simply overwrites its field, so the last value counts. Rules between
    // options are left to the end of Parse, because a later word may still supply the other half.
    switch (option) {
        case kHeadless:
            cl.headless = true;
            break;
        case kFrames:
            cl.frames = Number<int>(name, value);
            // Number<int> lets a minus sign through, so the range needs its own check; 0 is
            // accepted.
            if (*cl.frames < 0) throw CommandLineError("--frames must not be negative");
            break;
        case kDataDir:
            // An empty path would put the save file in whatever folder the game was started from.
            if (value.empty()) throw CommandLineError("--data-dir needs a folder, not an empty path");
            cl.dataDir = value;
            break;
        case kSeed:
            cl.seed = Number<std::uint64_t>(name, value);
            break;
        case kInput:
            cl.input = value;
            break;
        case kTrace:
            cl.trace = true;
            break;
        case kScreenshot:
            cl.screenshot = value;
            break;
        case kAutoplay:
            cl.autoplay = true;
            break;
        case kLevels:
            cl.levels = Number<int>(name, value);
            if (*cl.levels < 1) throw CommandLineError("--levels must be at least 1");
            break;
        case kUiDump:
            cl.uiDump = value;
            break;
        case kFps:
            cl.fps = true;
            break;
        case kWindow:
            cl.window = WindowSize(name, value);
            break;
        case kClock:
            // Parsed here just to refuse a bad time early, with a message that shows the form; the
            // field keeps the text itself.
            if (!ParseLocalDateTime(value))
                throw CommandLineError("--clock expects a local time \"YYYY-MM-DD HH:MM:SS\", got \"" +
                                       value + "\"");
            cl.clock = value;
            break;
        case kRecord:
            if (value.empty()) throw CommandLineError("--record needs a file name");
            cl.record = value;
            break;
        case kReplay:
            cl.replay = value;
            break;
        case kReplayAnyway:
            cl.replayAnyway = true;
            break;
        case kHelp:
            cl.help = true;
            break;
        case kVersion:
            cl.version = true;
            break;
    }
}

}  // namespace

std::string CommandLine::Usage() {
    constexpr std::size_t kWidth = 100;
    const std::string head = "usage: " + std::string(kProgram);
    std::string out = head;
    std::size_t lineStart = 0;
    for (const OptionHelp& o : kOptions) {
        if (o.synopsis.empty()) continue;
        // The length is that of the current line, counted from lineStart, plus a space and the
        // next synopsis. A synopsis moves to the new line whole, so "[--frames N]" is not split at
        // its space.
        if (out.size() - lineStart + 1 + o.synopsis.size() > kWidth) {
            out += '\n';
            lineStart = out.size();
            // Later lines are indented by the 13 characters of "usage: quarro", which puts the
            // options under one another.
            out.append(head.size(), ' ');
        }
        out += ' ';
        out += o.synopsis;
    }
    // Seven spaces, the width of "usage: ", line up the second form with the first.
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
    return std::string(kProgram) + " " + QUARRO_VERSION + "\nCopyright (C) " + QUARRO_RELEASE_YEAR +
           " the Quarro developers\nLicense: MIT. This is free software: you are free to change and "
           "redistribute it.\nThere is NO WARRANTY, to the extent permitted by law.\n";
}

std::string_view CommandLine::ProgramVersion() {
    return QUARRO_VERSION;
}

CommandLine CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    // argv[0] is left out because the other Parse puts its own program name in front.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    // getopt_long wants a program name in front and writable strings.
    std::vector<std::string> owned;
    owned.reserve(args.size() + 1);
    owned.emplace_back(kProgram);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `owned`, and a short string keeps its characters
    // inside the object itself. `owned` must therefore be complete before this loop and stay
    // unchanged until parsing is over.
    for (std::string& a : owned) argv.push_back(a.data());
    // Closes the array as in main's argv; argc is taken from `owned` and does not count it.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(owned.size());

    CommandLine cl;
    // Problems are collected, not thrown at once: --help and --version are answered whatever else the
    // line holds, so the whole line is read before the first problem is reported.
    std::optional<std::string> problem;
    // Keeps the first message and drops later ones, so the user hears about the leftmost problem.
    const auto refuse = [&problem](std::string message) {
        if (!problem) problem = std::move(message);
    };

    // "-": every argument is returned in order, so the one just read is always argv[at]; ":": getopt
    // reports a missing value instead of printing its own message.
    constexpr const char* kShortOptions = "-:h";
    optind = 0;  // glibc: start over (Parse may run more than once in a process)
    opterr = 0;
    for (;;) {
        // Read before the call, which moves optind past the option and a separate value. optind is
        // still 0 the first time, hence the max: the first argument is argv[1].
        const int at = std::max(optind, 1);
        // getopt_long sets this for long options; if it is still -1 afterwards, a valid code came
        // from the short -h.
        int index = -1;
        const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, &index);
        if (code == -1) break;
        const std::string_view text = at < argc ? std::string_view(owned[at]) : std::string_view();
        // The leading "-" in kShortOptions makes getopt return a plain argument as code 1 instead
        // of moving it to the end.
        if (code == 1) {
            refuse("unexpected argument \"" + std::string(text) + "\"");
            continue;
        }
        if (code == '?' || code == ':') {
            refuse(Misfit(text, code == ':', optopt));
            continue;
        }
        // getopt_long takes "--frame=10" for --frames, as no other option starts that way. The
        // name as typed, "--frame", differs from the table's "--frames", and that gives it away;
        // "--frames=10" passes because the value is cut off before comparing.
        if (index >= 0 && OptionName(text) != std::string("--") + kLongOptions[index].name) {
            refuse(Misfit(text, false, 0));  // a prefix getopt_long would have taken for the option
            continue;
        }
        try {
            const std::string name = index >= 0 ? std::string("--") + kLongOptions[index].name : "-h";
            // Codes other than those of Option have been dealt with above, so the cast is valid.
            // optarg is null for an option without a value and becomes an empty string.
            Apply(cl, static_cast<Option>(code), name, optarg ? std::string(optarg) : std::string());
        } catch (const CommandLineError& e) {
            // Caught here so that reading goes on: "--frames x --help" still prints the help.
            refuse(e.what());
        }
    }
    // After "--": the game takes no file names or other operands.
    for (int i = optind; i < argc; ++i) refuse("unexpected argument \"" + owned[i] + "\"");

    if (cl.help || cl.version) return cl;  // asked for text only: nothing else needs to fit together
    // Comes before the checks below, which would otherwise judge a half-read line: after a bad
    // value for --frames, --screenshot would be reported as lacking it.
    if (problem) throw CommandLineError(*problem);
    if (cl.screenshot && cl.headless) throw CommandLineError("--screenshot needs a window; drop --headless");
    // A replay may leave out --frames here.
    if (cl.screenshot && !cl.frames && !cl.replay) throw CommandLineError("--screenshot needs --frames N");
    if (cl.levels && !cl.autoplay) throw CommandLineError("--levels only applies with --autoplay");
    if (cl.window && cl.headless) throw CommandLineError("--window needs a window; drop --headless");
    if (cl.replayAnyway && !cl.replay) throw CommandLineError("--replay-anyway only applies with --replay");
    if (cl.replay) {
        // The recording holds the run's input, seed, clock and save file.
        const std::pair<bool, const char*> clashes[] = {
            {cl.input.has_value(), "--input"},      {cl.seed.has_value(), "--seed"},
            {cl.clock.has_value(), "--clock"},      {cl.autoplay, "--autoplay"},
            {cl.dataDir.has_value(), "--data-dir"}, {cl.record.has_value(), "--record"}};
        // The first clash in the table's order is reported, whatever the order on the command
        // line. --headless, --frames and --trace are not in the table and may go with a replay.
        for (const auto& [given, option] : clashes) {
            if (given)
                throw CommandLineError(
                    std::string(option) +
                    " does not go with --replay: the recording holds the run's input, seed, "
                    "clock and save file");
        }
    }
    return cl;
}

// Meant for a `cl` with help or version set: help wins when both are, and without help the version
// is printed.
bool CommandLine::Answer(const CommandLine& cl) {
    const std::string text = cl.help ? Help() : Version();
    // Cleared first so that the code read below does not stem from some earlier call. The result
    // of fwrite needs no check of its own, as ferror remembers a failure.
    errno = 0;
    std::fwrite(text.data(), 1, text.size(), stdout);
    // A full disk or a closed pipe shows here at the latest: the text did not reach the reader.
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    // Saved at once, since the next library call may change errno before the message is made.
    const int error = errno;
    if (written) return true;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", kProgram.data(), std::strerror(error));
    return false;
}

}  // namespace host
