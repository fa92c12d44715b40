#include "host/app/input_script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "host/platform/local_time.h"

namespace host {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <typename T>
bool ParseNumber(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Far beyond any surface, yet small enough that sums of many deltas stay exact in a float.
constexpr int kMaxCoordinate = 100000;

bool IsSaneCoordinate(float v) {
    return std::isfinite(v) && std::fabs(v) <= static_cast<float>(kMaxCoordinate);
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
    InputScript script;
    script.fileName_ = fileName;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto w = Words(line);
        if (w.empty()) {
            if (eol == text.size()) break;
            continue;
        }

        auto fail = [&](const std::string& problem) {
            throw InputScriptError(fileName + ":" + std::to_string(lineNumber) + ": " + problem);
        };
        auto expectArgs = [&](std::size_t n, const char* usage) {
            if (w.size() != n) fail(std::string("expected \"") + usage + "\"");
        };

        ScriptEvent e;
        e.line = lineNumber;
        if (!ParseNumber(w[0], e.frame) || e.frame < 0) fail("frame number must be a non-negative integer");
        if (w.size() < 2) fail("missing event name after the frame number");
        const std::string_view kind = w[1];
        if (kind == "down" || kind == "drag") {
            const bool down = kind == "down";
            expectArgs(4, down ? "<frame> down <x> <y>" : "<frame> drag <dx> <dy>");
            e.kind = down ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Drag;
            if (!ParseNumber(w[2], e.value.x) || !ParseNumber(w[3], e.value.y))
                fail("coordinates must be numbers");
            // nan, inf or a huge value would poison the hole's position for the rest of the attempt.
            if (!IsSaneCoordinate(e.value.x) || !IsSaneCoordinate(e.value.y)) {
                fail("coordinates must be finite and within " + std::to_string(kMaxCoordinate) + " pixels");
            }
        } else if (kind == "up") {
            expectArgs(2, "<frame> up");
            e.kind = ScriptEvent::Kind::Up;
        } else if (kind == "key") {
            expectArgs(3, "<frame> key <NAME>");
            e.kind = ScriptEvent::Kind::Key;
            auto key = Keyboard::FromName(w[2]);
            if (!key) fail("unknown key \"" + std::string(w[2]) + "\"");
            e.key = *key;
        } else if (kind == "focus" || kind == "pause") {
            expectArgs(3, kind == "focus" ? "<frame> focus <0|1>" : "<frame> pause <0|1>");
            e.kind = kind == "focus" ? ScriptEvent::Kind::Focus : ScriptEvent::Kind::Pause;
            if (w[2] != "0" && w[2] != "1") fail("state must be 0 or 1");
            e.flag = w[2] == "1";
        } else if (kind == "click") {
            if (w.size() < 3) fail("expected \"<frame> click <NameOrPath>\"");
            e.kind = ScriptEvent::Kind::Click;
            // The rest of the line: a name may hold spaces ("Item 2"); runs of blanks count as one.
            e.target = w[2];
            for (std::size_t i = 3; i < w.size(); ++i) e.target.append(1, ' ').append(w[i]);
        } else if (kind == "clock") {
            expectArgs(4, "<frame> clock <YYYY-MM-DD> <HH:MM:SS>");
            e.kind = ScriptEvent::Kind::Clock;
            e.time = std::string(w[2]) + " " + std::string(w[3]);
            if (!ParseLocalDateTime(e.time))
                fail("\"" + e.time + "\" is not a local time YYYY-MM-DD HH:MM:SS");
        } else {
            fail("unknown event \"" + std::string(kind) +
                 "\" (down, drag, up, key, focus, pause, click, clock)");
        }
        script.events_.push_back(e);
        if (eol == text.size()) break;
    }
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    // A folder opens as a stream that reads nothing, which would pass for an empty script.
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored)) {
        throw InputScriptError(file.string() + ": is a folder, not an input script");
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw InputScriptError(file.string() + ": cannot open input script: " + std::strerror(errno));
    // Read with a limit: a device such as /dev/zero never ends.
    std::string text;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            throw InputScriptError(file.string() + ": cannot read input script: " + std::strerror(error));
        }
        if (got == 0) break;
        if (text.size() + static_cast<std::size_t>(got) > MaxBytes) {
            ::close(fd);
            throw InputScriptError(file.string() + ": input script is larger than " +
                                   std::to_string(MaxBytes / (1024 * 1024)) + " MiB");
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return Parse(text, file.string());
}

std::string InputScript::Where(const ScriptEvent& event, const std::string& problem) const {
    return fileName_ + ":" + std::to_string(event.line) + ": " + problem;
}

bool InputScript::HasClockLines() const {
    return std::any_of(events_.begin(), events_.end(),
                       [](const ScriptEvent& e) { return e.kind == ScriptEvent::Kind::Clock; });
}

std::vector<ScriptEvent> InputScript::EventsAt(int frame) const {
    std::vector<ScriptEvent> out;
    auto lo = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const ScriptEvent& e, int f) { return e.frame < f; });
    for (auto it = lo; it != events_.end() && it->frame == frame; ++it) out.push_back(*it);
    return out;
}

}  // namespace host
