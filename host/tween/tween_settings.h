// Library-wide settings; the defaults are the ones the game starts with.
#pragma once

#include "host/tween/ease.h"

namespace host {

// Which of the library's own messages reach the host log. Exceptions thrown by callbacks are errors.
enum class TweenLogBehaviour {
    ErrorsOnly,  // misuse and failing callbacks
    Default,     // also warnings, such as the pools growing past their capacity
    Verbose,     // also operations ignored because their tween or sequence is gone
};

struct TweenSettings {
    // Off: a failing getter, setter or callback stops only that call. On: its tween or sequence is also
    // killed.
    bool safeMode = false;
    TweenLogBehaviour logBehaviour = TweenLogBehaviour::ErrorsOnly;
    // Applied to new tweens; sequences start linear so that their steps are not eased twice.
    Ease defaultEase = Ease::Linear;
    // New tweens and sequences follow the time scale unless this is set.
    bool defaultIgnoreTimeScale = false;
    // Finished tweens and sequences are killed automatically.
    bool defaultAutoKill = true;
};

}  // namespace host
