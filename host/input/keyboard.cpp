/*
 * Translates between keys and their names through one table searched by both directions; since no
 * key or name appears twice, each listed name reads back to the same key.
 */
#include "host/input/keyboard.h"

#include <array>
#include <utility>

namespace host {
namespace {

constexpr std::array<std::pair<std::string_view, Key>, 9> kNames{{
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

}  // namespace

std::optional<Key> Keyboard::FromName(std::string_view name) {
    for (auto [n, k] : kNames) {
        if (n == name) return k;
    }
    return std::nullopt;
}

// A key missing from the table gives an empty view.
std::string_view Keyboard::Name(Key key) {
    for (auto [n, k] : kNames) {
        if (k == key) return n;
    }
    return {};
}

}  // namespace host
