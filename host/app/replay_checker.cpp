/*
 * Compares the game's state with the check lines a recording holds for a frame. FrameDone makes a
 * fresh digest for each such line, and Differences splits both digests into named fields and
 * matches them by name, so the order of the words does not matter. The first mismatch is kept as
 * text in departure_ and returned as an exit code; no value means the replay may go on.
 */
#include "host/app/replay_checker.h"

#include <utility>
#include <vector>

namespace host {
namespace {

// The digest's words as (name, value) pairs, in order.
std::vector<std::pair<std::string_view, std::string_view>> Fields(std::string_view digest) {
    std::vector<std::pair<std::string_view, std::string_view>> fields;
    std::size_t i = 0;
    while (i < digest.size()) {
        while (i < digest.size() && digest[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < digest.size() && digest[i] != ' ') ++i;
        if (i == start) break;
        const std::string_view word = digest.substr(start, i - start);
        const std::size_t equals = word.find('=');
        // A word without "=" is its own value, so it still compares; otherwise the first "="
        // splits: "a=b=c" gives "a" and "b=c".
        if (equals == std::string_view::npos)
            fields.emplace_back(word, word);
        else
            fields.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    return fields;
}

}  // namespace

std::string ReplayChecker::Differences(std::string_view expected, std::string_view found) {
    const auto want = Fields(expected);
    const auto got = Fields(found);
    std::string out;
    auto add = [&out](std::string_view name, std::string_view a, std::string_view b) {
        if (!out.empty()) out += "; ";
        out.append(name).append(" expected ").append(a).append(", found ").append(b);
    };
    // Expected "score=3 lives=2" against found "score=4 level=1" reports score 3 and 4, then lives
    // 2 and nothing; the second loop adds level, which only the found digest has.
    for (const auto& [name, value] : want) {
        std::string_view other = "nothing";
        for (const auto& [n, v] : got) {
            // No break: if a name comes twice in the found digest, the last value is compared.
            if (n == name) other = v;
        }
        if (other != value) add(name, value, other);
    }
    for (const auto& [name, value] : got) {
        bool known = false;
        for (const auto& [n, v] : want) known = known || n == name;
        if (!known) add(name, "nothing", value);
    }
    return out;
}

std::optional<int> ReplayChecker::FrameDone(Engine&, int frame) {
    for (const ScriptEvent& e : recording_.EventsAt(frame)) {
        if (e.kind != ScriptEvent::Kind::Check) continue;
        checkpoints_.Digest(digest_);
        ++checked_;
        const std::string differences = Differences(e.target, digest_);
        if (differences.empty()) continue;
        departure_ = recording_.Where(e, "the replay departs from the recording after frame " +
                                             std::to_string(frame) + ": " + differences);
        return ExitDeparted;
    }
    return std::nullopt;
}

}  // namespace host
