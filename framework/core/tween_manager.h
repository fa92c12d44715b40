// Configures the tweening library at start-up and pauses every tween while the application is away.
#pragma once

#include "framework/core/i_auto_loadable.h"

namespace Tessel::Core {

class TweenManager : public IAutoLoadable {
  public:
    static constexpr int TweenCapacity = 500;
    static constexpr int SequenceCapacity = 100;

    static void Setup();  // Subscribe, then InitializeTweening
    static void Subscribe();
    static void InitializeTweening();
    static void OnApplicationPaused();
    static void OnApplicationResumed();
};

}  // namespace Tessel::Core
