#include "host/app/command_line.h"

#include <charconv>

namespace host {
namespace {

template <typename T>
T Number(const std::string& option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        throw CommandLineError(option + " expects a whole number, got \"" + text + "\"");
    return value;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: quarro [--headless] [--frames N] [--data-dir DIR] [--seed S] [--input FILE] [--trace]\n"
           "              [--screenshot FILE] [--autoplay [--levels K]]\n";
}

CommandLine CommandLine::Parse(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw CommandLineError(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            cl.frames = Number<int>(a, value());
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
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else {
            throw CommandLineError("unknown option \"" + a + "\"");
        }
    }
    if (cl.screenshot && cl.headless) throw CommandLineError("--screenshot needs a window; drop --headless");
    if (cl.screenshot && !cl.frames) throw CommandLineError("--screenshot needs --frames N");
    if (cl.levels && !cl.autoplay) throw CommandLineError("--levels only applies with --autoplay");
    return cl;
}

}  // namespace host
