// The game's command line. Stable: tests, tools and players rely on it (see README).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

struct CommandLine {
    bool headless = false;
    std::optional<int> frames;  // run this many frames at 1/60 s, then exit
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::uint64_t> seed;                // seeds the shared random generator
    std::optional<std::filesystem::path> input;       // input script
    bool trace = false;                               // print every named event call
    std::optional<std::filesystem::path> screenshot;  // windowed: write a PNG after the last frame
    bool autoplay = false;                            // the bot plays through the pointer input
    std::optional<int> levels;                        // autoplay: stop after this many completed levels
    std::optional<std::filesystem::path> uiDump;      // write every active UI object at exit
    bool fps = false;                                 // show the frame-time overlay
    std::optional<std::pair<int, int>> window;        // window size in screen coordinates (WxH)
    std::optional<std::string> clock;  // local time at frame 0, "YYYY-MM-DD HH:MM:SS"; then fixed frames
    std::optional<std::filesystem::path> record;  // write the session's recording here too
    std::optional<std::filesystem::path> replay;  // play a recording instead of a new session
    bool replayAnyway = false;                    // replay one from another version or other assets
    bool help = false;                            // print the help text and exit
    bool version = false;                         // print the version and exit

    // GNU style (getopt_long): "--frames=10" or "--frames 10", "--" ends the options, a long option is
    // never guessed from its first letters. --help and --version are taken whatever else the line holds.
    // Throws CommandLineError with a message for the user.
    static CommandLine Parse(const std::vector<std::string>& args);
    static CommandLine Parse(int argc, char** argv);
    // The short synopsis, printed after a command-line error.
    static std::string Usage();
    // Every option and input-script line, for --help.
    static std::string Help();
    // "quarro <version>", the copyright and the licence, for --version.
    static std::string Version();
    // The version alone ("1.4.0").
    static std::string_view ProgramVersion();
    // Prints Help() or Version() on stdout, as `cl` asks; false, with a message on stderr, when the
    // text could not be written.
    static bool Answer(const CommandLine& cl);
};

class CommandLineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace host
