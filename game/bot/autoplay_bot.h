// The autoplay bot: plays the game through the same pointer input a player uses. Each frame it looks at
// the scene (BotSceneView), picks where the hole should be (BotPlanner) and drags one finger there
// (BotFinger), having first learnt how far a drag moves the hole (SteeringCalibration). It touches to
// start, and after a failure or a completed level it waits on the result screen, then taps on.
#pragma once

#include <span>
#include <vector>

#include "game/bot/bot_finger.h"
#include "game/bot/bot_scene_view.h"
#include "game/bot/steering_calibration.h"
#include "host/input/pointer.h"

namespace host {
class Engine;
}

namespace Quarro {

class AutoplayBot {
  public:
    static constexpr host::Vec2 Home{270.0f, 720.0f};  // where the finger touches down, surface pixels
    static constexpr int FramesOnResultScreen = 30;    // before tapping past a failure or a success
    static constexpr int FramesBeforeStart = 10;

    AutoplayBot() : finger_(Home) {}

    // Looks at the scene as the last frame left it and returns the pointer input for the next frame,
    // in surface pixels (host::Surface).
    std::span<const host::PointerInput> Step(const host::Engine& engine);
    // Step, with the input queued in the engine's frame context for its next frame.
    void Play(host::Engine& engine);

  private:
    void Steer();
    void Learn();
    void WaitThenTap();

    BotSceneView view_;
    SceneSighting scene_;
    BotFinger finger_;
    SteeringCalibration calibration_;
    std::vector<host::PointerInput> events_;
    int wait_ = 0;
    PlayPhase lastPhase_ = PlayPhase::Ready;
    bool seen_ = false;
    host::Vec2 lastLocal_{0.0f};
    host::Vec2 lastSent_{0.0f};
    float lastBallZ_ = 0.0f;
    float ballSpeed_ = 0.0f;
};

}  // namespace Quarro
