/*
 * Maps key names to Key values by an exact, case-sensitive search of a small table; a name outside
 * it, such as "r", gives nullopt and not a default key.
 */
#include "host/input/keyboard.h"

#include <array>
#include <utility>

namespace host {

std::optional<Key> Keyboard::FromName(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, Key>, 9> kNames{{
        {"R", Key::R},
        {"Escape", Key::Escape},
        {"Space", Key::Space},
        {"Enter", Key::Enter},
        {"Left", Key::Left},
        {"Right", Key::Right},
        {"Up", Key::Up},
        {"Down", Key::Down},
        {"F1", Key::F1},
    }};
    for (auto [n, k] : kNames) {
        if (n == name) return k;
    }
    return std::nullopt;
}

}  // namespace host
