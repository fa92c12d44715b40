// Keyboard state as one engine's frame sees it: which keys are held and which went down this frame.
#pragma once

#include <bitset>
#include <cstddef>

namespace host {

enum class Key { R, Escape, Space, Enter, Left, Right, Up, Down, F1, Count };

class KeyStates {
  public:
    bool WentDown(Key key) const { return wentDown_[Index(key)]; }
    bool IsDown(Key key) const { return down_[Index(key)]; }

    // Host side: the window or the input script reports key changes before the frame runs.
    void Press(Key key) {
        if (!down_[Index(key)]) wentDown_[Index(key)] = true;
        down_[Index(key)] = true;
    }
    void Release(Key key) { down_[Index(key)] = false; }
    void EndFrame() { wentDown_.reset(); }

  private:
    static constexpr std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
    std::bitset<static_cast<std::size_t>(Key::Count)> down_;
    std::bitset<static_cast<std::size_t>(Key::Count)> wentDown_;
};

}  // namespace host
