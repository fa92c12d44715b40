/*
 * Reads a text script of header lines and frame-numbered events into an InputScript, and writes
 * both back as lines. Load takes a file's bytes up to a limit and hands them to Parse, which cuts
 * off comments, gives header words to ReadDirective and turns the other lines into events. Parse
 * leaves the events sorted by frame, which the search in EventsAt, and DeltaAt through it, relies
 * on. A script that cannot be read ends in an InputScriptError. The two Format functions write
 * what Parse reads, so a change to a line's form has to be made on both sides.
 */
#include "host/app/input_script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/platform/local_time.h"

namespace host {
namespace {

// The words are views into `line`, not copies, so the text behind it must outlive them. A carriage
// return counts as a blank, which lets files with Windows line ends parse alike.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of the line leave `start` at its end; without this test they would add
        // an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <typename T>
bool ParseNumber(std::string_view word, T& out) {
    // The number must fill the whole word: "12x" stops before `end` and is refused, though `out`
    // already holds 12 by then. Callers may use `out` only when this returns true.
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Far beyond any surface, yet small enough that sums of many deltas stay exact in a float.
constexpr int kMaxCoordinate = 100000;

// The parser accepts "nan" and "inf" as floats, so being a number is not enough.
bool IsSaneCoordinate(float v) {
    return std::isfinite(v) && std::fabs(v) <= static_cast<float>(kMaxCoordinate);
}

constexpr int kMaxScreenSide = 16384;

// The same characters Words splits at; the two must agree, or RestAfter would count words
// differently from the list Parse works on.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// What follows the first `words` words of `line`, blanks around it dropped.
std::string_view RestAfter(std::string_view line, int words) {
    std::size_t i = 0;
    // Each pass skips blanks, then one word: for "7 end a  b" and two words the result is "a  b",
    // its inner blanks kept. A line with too few words gives an empty rest.
    for (int w = 0; w < words; ++w) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
    }
    return Trimmed(line.substr(i));
}

// A JSON string at the start of `text`: its end (one past the closing quote), or npos.
std::size_t QuotedEnd(std::string_view text) {
    // Starts after the opening quote. A backslash takes the next character with it, so an escaped
    // quote does not end the string: for "a\"b" followed by more text, the closing quote is at 5
    // and the result is 6.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// A key or value of a "save" line: a bare word, or a JSON string when it holds blanks, quotes or "#".
bool IsBareWord(std::string_view text) {
    // An empty word would vanish from the line, and a leading quote would be read as the start of
    // a JSON string; both have to be quoted. A quote further in does no harm, as a bare word is
    // read up to the next blank.
    if (text.empty() || text.front() == '"') return false;
    return std::none_of(text.begin(), text.end(), [](char c) { return IsBlank(c) || c == '#' || c == '\n'; });
}

// The JSON form also escapes line breaks, which keeps any text on the one line that Parse reads at
// a time.
void AppendQuoted(std::string_view text, std::string& out) {
    // "#" would start a comment: it is written as an escape, which reads back as the same character.
    const std::string quoted = nlohmann::json(std::string(text)).dump();
    for (char c : quoted) {
        if (c == '#')
            out += "\\u0023";
        else
            out += c;
    }
}

template <typename T>
void AppendNumber(T value, std::string& out) {
    char buffer[32];
    // Without a format or precision this writes the shortest digits that read back as the same
    // value: a float of 1/60 becomes 0.016666668. A recorded delta or coordinate therefore
    // survives the round trip exactly.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// A word added here needs its own branch in ReadDirective, whose last branch takes whatever is
// left as a reminder.
constexpr const char* kDirectives[] = {"version", "assets", "seed", "clock", "save", "reminder"};

bool IsDirective(std::string_view word) {
    return std::find(std::begin(kDirectives), std::end(kDirectives), word) != std::end(kDirectives);
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
    InputScript script;
    script.fileName_ = fileName;
    int lineNumber = 0;
    std::size_t pos = 0;
    // With `<=`, an empty text or the stretch after a final newline still gets a pass, as an empty
    // line.
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNumber;
        // This happens before quotes are looked at, so a "#" cuts the line even inside a JSON
        // string.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const auto w = Words(line);
        if (w.empty()) {
            if (eol == text.size()) break;
            continue;
        }

        // Throws every time, and the code below counts on it: values are used right after their
        // check, with no other way out.
        auto fail = [&](const std::string& problem) {
            throw InputScriptError(fileName + ":" + std::to_string(lineNumber) + ": " + problem);
        };
        // `n` counts all the words of the line, the frame number and the event name among them.
        auto expectArgs = [&](std::size_t n, const char* usage) {
            if (w.size() != n) fail(std::string("expected \"") + usage + "\"");
        };

        if (IsDirective(w[0])) {
            // One event line closes the header for good, even if its frame number is high, since
            // this goes by the order in the file.
            if (!script.events_.empty())
                fail("\"" + std::string(w[0]) + "\" belongs to the header, before the first event line");
            script.ReadDirective(line, w, fail);
            if (eol == text.size()) break;
            continue;
        }

        ScriptEvent e;
        e.line = lineNumber;
        if (!ParseNumber(w[0], e.frame) || e.frame < 0) fail("frame number must be a non-negative integer");
        if (w.size() < 2) fail("missing event name after the frame number");
        const std::string_view kind = w[1];
        // A last word after down, drag or up names the pointer: a recorded session's other fingers.
        auto pointerWord = [&](std::size_t n) {
            // `n` is the count without a pointer, and so also the index of the pointer: in "12
            // down 40 60 1" there are five words and w[4] is the pointer. With no such word the
            // event keeps its default.
            if (w.size() != n + 1) return;
            if (!ParseNumber(w[n], e.pointer) || e.pointer < 0 || e.pointer >= MaxPointers)
                fail("the pointer must be a number from 0 to " + std::to_string(MaxPointers - 1));
        };
        if (kind == "down" || kind == "drag") {
            const bool down = kind == "down";
            // Five words mean a pointer is given, which pointerWord checks below; any other count
            // must be exactly four.
            if (w.size() != 5) expectArgs(4, down ? "<frame> down <x> <y>" : "<frame> drag <dx> <dy>");
            e.kind = down ? ScriptEvent::Kind::Down : ScriptEvent::Kind::Drag;
            if (!ParseNumber(w[2], e.value.x) || !ParseNumber(w[3], e.value.y))
                fail("coordinates must be numbers");
            // nan, inf or a huge value would poison the hole's position for the rest of the attempt.
            if (!IsSaneCoordinate(e.value.x) || !IsSaneCoordinate(e.value.y)) {
                fail("coordinates must be finite and within " + std::to_string(kMaxCoordinate) + " pixels");
            }
            pointerWord(4);
        } else if (kind == "up") {
            if (w.size() != 3) expectArgs(2, "<frame> up");
            e.kind = ScriptEvent::Kind::Up;
            pointerWord(2);
        } else if (kind == "key") {
            expectArgs(3, "<frame> key <NAME>");
            e.kind = ScriptEvent::Kind::Key;
            auto key = Keyboard::FromName(w[2]);
            if (!key) fail("unknown key \"" + std::string(w[2]) + "\"");
            e.key = *key;
        } else if (kind == "focus" || kind == "pause") {
            expectArgs(3, kind == "focus" ? "<frame> focus <0|1>" : "<frame> pause <0|1>");
            e.kind = kind == "focus" ? ScriptEvent::Kind::Focus : ScriptEvent::Kind::Pause;
            // Compared as text, so "01" or "true" is refused as well.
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
            // The time is kept as text once it has proved readable, and Format writes that same
            // text back.
            e.time = std::string(w[2]) + " " + std::string(w[3]);
            if (!ParseLocalDateTime(e.time))
                fail("\"" + e.time + "\" is not a local time YYYY-MM-DD HH:MM:SS");
        } else if (kind == "dt") {
            expectArgs(3, "<frame> dt <seconds>");
            e.kind = ScriptEvent::Kind::Dt;
            // Zero is refused too.
            if (!ParseNumber(w[2], e.value.x) || !std::isfinite(e.value.x) || e.value.x <= 0.0f)
                fail("the delta time must be a positive number of seconds");
        } else if (kind == "screen") {
            expectArgs(4, "<frame> screen <width> <height>");
            e.kind = ScriptEvent::Kind::Screen;
            int width = 0, height = 0;
            if (!ParseNumber(w[2], width) || !ParseNumber(w[3], height) || width < 1 || height < 1 ||
                width > kMaxScreenSide || height > kMaxScreenSide)
                fail("the screen's sides must be whole numbers of pixels, 1 to " +
                     std::to_string(kMaxScreenSide));
            // Whole numbers up to the limit are exact in a float, so Format's cast back to int
            // gives the same sides.
            e.value = Vec2(static_cast<float>(width), static_cast<float>(height));
        } else if (kind == "check" || kind == "end") {
            const bool check = kind == "check";
            if (w.size() < 3)
                fail(check ? "expected \"<frame> check <digest>\"" : "expected \"<frame> end <summary>\"");
            e.kind = check ? ScriptEvent::Kind::Check : ScriptEvent::Kind::End;
            // Taken from the line rather than from the words, so runs of blanks inside the text
            // stay as written, unlike in a click's name.
            e.target = std::string(RestAfter(line, 2));
        } else {
            fail("unknown event \"" + std::string(kind) +
                 "\" (down, drag, up, key, focus, pause, click, clock, dt, screen, check, end)");
        }
        script.events_.push_back(e);
        if (eol == text.size()) break;
    }
    // Lines may come in any frame order; those of one frame keep their order in the file, which is
    // the order they are played in.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    // One delta time a frame, and one end: a second would leave a replay guessing.
    int lastDt = -1;
    const ScriptEvent* end = nullptr;
    for (const ScriptEvent& e : script.events_) {
        if (e.kind == ScriptEvent::Kind::Dt) {
            // Comparing with the last dt line alone is enough, because sorting has brought a
            // frame's lines together. The starting -1 matches none, as frames are never negative.
            if (e.frame == lastDt)
                throw InputScriptError(
                    script.Where(e, "a second dt line for frame " + std::to_string(e.frame)));
            lastDt = e.frame;
        } else if (e.kind == ScriptEvent::Kind::End) {
            if (end) throw InputScriptError(script.Where(e, "a second end line"));
            end = &e;
        }
    }
    return script;
}

// Reads one header line into `header_`. `fail` must not return: the branches go on as if the check
// before it had held.
template <typename Fail>
void InputScript::ReadDirective(std::string_view line, const std::vector<std::string_view>& w, Fail& fail) {
    const std::string_view name = w[0];
    auto once = [&](bool present) {
        // Guards the directives that hold one value; "save" and "reminder" lines may repeat and
        // are added to lists.
        if (present) fail("a second \"" + std::string(name) + "\" line");
    };
    if (name == "version") {
        once(header_.version.has_value());
        if (w.size() < 2) fail("expected \"version <text>\"");
        header_.version = std::string(RestAfter(line, 1));
    } else if (name == "assets") {
        once(header_.assets.has_value());
        if (w.size() != 2) fail("expected \"assets <fingerprint>\"");
        header_.assets = std::string(w[1]);
    } else if (name == "seed") {
        once(header_.seed.has_value());
        std::uint64_t seed = 0;
        // The seed is unsigned, so a minus sign or a value beyond 64 bits fails here rather than
        // wrapping round.
        if (w.size() != 2 || !ParseNumber(w[1], seed)) fail("expected \"seed <whole number>\"");
        header_.seed = seed;
    } else if (name == "clock") {
        once(header_.clock.has_value());
        if (w.size() != 3) fail("expected \"clock <YYYY-MM-DD> <HH:MM:SS>\"");
        const std::string time = std::string(w[1]) + " " + std::string(w[2]);
        if (!ParseLocalDateTime(time)) fail("\"" + time + "\" is not a local time YYYY-MM-DD HH:MM:SS");
        header_.clock = time;
    } else {
        const bool save = name == "save";
        const std::string usage = save ? "expected \"save <key> <whole number or \\\"text\\\">\""
                                       : "expected \"reminder <YYYY-MM-DD> <HH:MM:SS> <\\\"title\\\"> "
                                         "<\\\"subtitle\\\"> <\\\"body\\\">\"";
        std::string_view rest = RestAfter(line, 1);
        // Reads a bare word or a JSON string off the front of `rest`; true for a JSON string.
        auto take = [&](std::string& out) {
            // Each call needs another word, so a line that ends too soon fails here.
            if (rest.empty()) fail(usage);
            std::size_t end = 0;
            const bool quoted = rest.front() == '"';
            if (quoted) {
                end = QuotedEnd(rest);
                if (end == std::string_view::npos) fail(usage + ": a quote is not closed");
                // Told not to throw, the parser returns a discarded value for a bad escape; that
                // is no string, so the error still goes through `fail` with its file and line.
                const auto parsed = nlohmann::json::parse(rest.substr(0, end), nullptr, false);
                if (!parsed.is_string()) fail(usage + ": not a JSON string");
                out = parsed.get<std::string>();
            } else {
                while (end < rest.size() && !IsBlank(rest[end])) ++end;
                out = std::string(rest.substr(0, end));
            }
            rest = Trimmed(rest.substr(end));
            return quoted;
        };
        if (save) {
            SavedValue value;
            take(value.key);
            std::string word;
            // The quotes alone decide the type: 5 is saved as a whole number, "5" as text.
            value.isText = take(word);
            if (!rest.empty()) fail(usage);
            if (value.isText) {
                value.text = std::move(word);
            } else if (!ParseNumber(std::string_view(word), value.integer)) {
                fail(usage);
            }
            header_.save.push_back(std::move(value));
        } else {
            SavedReminder reminder;
            std::string date, time;
            // The calls run left to right, each taking its word off `rest`, so their order is the
            // order on the line. Date and time must be bare words.
            if (take(date) || take(time)) fail(usage);
            reminder.due = date + " " + time;
            if (!ParseLocalDateTime(reminder.due))
                fail("\"" + reminder.due + "\" is not a local time YYYY-MM-DD HH:MM:SS");
            // The three texts must be quoted, even single words, and only after them is `rest`
            // checked for anything left over.
            if (!take(reminder.title) || !take(reminder.subtitle) || !take(reminder.body) || !rest.empty())
                fail(usage);
            header_.reminders.push_back(std::move(reminder));
        }
    }
}

void InputScript::Format(const ScriptEvent& e, std::string& out) {
    AppendNumber(e.frame, out);
    switch (e.kind) {
        case ScriptEvent::Kind::Down:
        case ScriptEvent::Kind::Drag:
            out += e.kind == ScriptEvent::Kind::Down ? " down " : " drag ";
            AppendNumber(e.value.x, out);
            out += ' ';
            AppendNumber(e.value.y, out);
            // Pointer 0 goes unwritten; another one becomes the last word, as in "12 drag 3 -4 1".
            if (e.pointer != 0) {
                out += ' ';
                AppendNumber(e.pointer, out);
            }
            break;
        case ScriptEvent::Kind::Up:
            out += " up";
            if (e.pointer != 0) {
                out += ' ';
                AppendNumber(e.pointer, out);
            }
            break;
        case ScriptEvent::Kind::Key:
            out += " key ";
            out += Keyboard::Name(e.key);
            break;
        case ScriptEvent::Kind::Focus:
            out += e.flag ? " focus 1" : " focus 0";
            break;
        case ScriptEvent::Kind::Pause:
            out += e.flag ? " pause 1" : " pause 0";
            break;
        case ScriptEvent::Kind::Click:
            out += " click ";
            out += e.target;
            break;
        case ScriptEvent::Kind::Clock:
            out += " clock ";
            out += e.time;
            break;
        case ScriptEvent::Kind::Dt:
            out += " dt ";
            AppendNumber(e.value.x, out);
            break;
        case ScriptEvent::Kind::Screen:
            out += " screen ";
            AppendNumber(static_cast<int>(e.value.x), out);
            out += ' ';
            AppendNumber(static_cast<int>(e.value.y), out);
            break;
        case ScriptEvent::Kind::Check:
            out += " check ";
            out += e.target;
            break;
        case ScriptEvent::Kind::End:
            out += " end ";
            out += e.target;
            break;
    }
    out += '\n';
}

// These lines must come out ahead of any event, as Parse refuses a directive after the first event
// line.
void InputScript::Format(const ScriptHeader& header, std::string& out) {
    if (header.version) out += "version " + *header.version + "\n";
    if (header.assets) out += "assets " + *header.assets + "\n";
    if (header.seed) {
        out += "seed ";
        AppendNumber(*header.seed, out);
        out += '\n';
    }
    if (header.clock) out += "clock " + *header.clock + "\n";
    for (const SavedValue& value : header.save) {
        out += "save ";
        if (IsBareWord(value.key))
            out += value.key;
        else
            AppendQuoted(value.key, out);
        out += ' ';
        // Text is quoted even when it is one word or all digits, or it would not read back as
        // text.
        if (value.isText)
            AppendQuoted(value.text, out);
        else
            AppendNumber(value.integer, out);
        out += '\n';
    }
    for (const SavedReminder& reminder : header.reminders) {
        out += "reminder " + reminder.due + " ";
        // Always quoted, because ReadDirective takes no bare word here; an empty title is written
        // as a pair of quotes.
        AppendQuoted(reminder.title, out);
        out += ' ';
        AppendQuoted(reminder.subtitle, out);
        out += ' ';
        AppendQuoted(reminder.body, out);
        out += '\n';
    }
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    // A folder opens as a stream that reads nothing, which would pass for an empty script.
    std::error_code ignored;
    // If the check itself fails it answers false, and the open below then reports the reason.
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
        // A signal cut the read short before any byte came: try again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // Kept before closing, which may overwrite errno.
            const int error = errno;
            ::close(fd);
            throw InputScriptError(file.string() + ": cannot read input script: " + std::strerror(error));
        }
        if (got == 0) break;
        // Tested before appending, so the text never grows past the limit; a script of exactly
        // MaxBytes is accepted.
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

// The same "file:line: problem" form as Parse's own errors, for problems found once the events are
// built.
std::string InputScript::Where(const ScriptEvent& event, const std::string& problem) const {
    return fileName_ + ":" + std::to_string(event.line) + ": " + problem;
}

// Looks at event lines only; a "clock" line in the header does not count.
bool InputScript::HasClockLines() const {
    return std::any_of(events_.begin(), events_.end(),
                       [](const ScriptEvent& e) { return e.kind == ScriptEvent::Kind::Clock; });
}

std::span<const ScriptEvent> InputScript::EventsAt(int frame) const {
    // With events at frames 0, 3, 3 and 7, frame 3 gives the two from index 1, and frame 5 an
    // empty span at index 3. The span points into `events_`, so it lasts only as long as the
    // script stays alive and unchanged.
    auto lo = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const ScriptEvent& e, int f) { return e.frame < f; });
    auto hi = lo;
    while (hi != events_.end() && hi->frame == frame) ++hi;
    // From pointers: older libraries' spans take no iterators.
    return {events_.data() + (lo - events_.begin()), static_cast<std::size_t>(hi - lo)};
}

std::optional<float> InputScript::DeltaAt(int frame) const {
    for (const ScriptEvent& e : EventsAt(frame)) {
        // Parse allows one dt line a frame, so the first found is the only one.
        if (e.kind == ScriptEvent::Kind::Dt) return e.value.x;
    }
    return std::nullopt;
}

std::optional<int> InputScript::EndFrame() const {
    // Searched from the back, where the end line of a finished session is soonest found; Parse
    // allows just one, so the direction does not change the result.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
        if (it->kind == ScriptEvent::Kind::End) return it->frame;
    }
    return std::nullopt;
}

}  // namespace host
