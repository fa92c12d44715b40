// Keyboard state as the frame sees it: which keys are held and which went down this frame.
#pragma once

#include <bitset>
#include <optional>
#include <string_view>

namespace host {

enum class Key { R, Escape, Space, Enter, Left, Right, Up, Down, F1, Count };

class Keyboard {
  public:
    static bool WentDown(Key key) { return wentDown_[Index(key)]; }
    static bool IsDown(Key key) { return down_[Index(key)]; }

    // Host side: the window or the input script reports key changes before the frame runs.
    static void Press(Key key) {
        if (!down_[Index(key)]) wentDown_[Index(key)] = true;
        down_[Index(key)] = true;
    }
    static void Release(Key key) { down_[Index(key)] = false; }
    static void EndFrame() { wentDown_.reset(); }
    static void Reset() {
        down_.reset();
        wentDown_.reset();
    }

    static std::optional<Key> FromName(std::string_view name);

  private:
    static constexpr std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    static inline std::bitset<static_cast<std::size_t>(Key::Count)> down_;
    static inline std::bitset<static_cast<std::size_t>(Key::Count)> wentDown_;
};

}  // namespace host
