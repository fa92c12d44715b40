// After a continue, a ring of dots around the ball empties clockwise from the top, over the second the
// ball waits before it rolls on. Its object stays active with the in-game display; the ring shows only
// while it counts down.
#pragma once

#include <vector>

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "game/ball/player.h"
#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/ui/image.h"

namespace Quarro::UI {

class ContinueCountdown : public Tessel::Core::Base {
  public:
    static constexpr float FadeTime = 0.15f;

    host::Handle<Tessel::Core::Base> ring;        // authored: holds the dots, placed over the ball
    std::vector<host::Handle<host::Image>> dots;  // authored: clockwise from the top
    float duration = Player::ContinueWait;        // the ball's wait after a continue, in game seconds

    void OnContinue();
    // How many dots stand when `left` (1 at the start, 0 at the end) of the wait remains.
    static int DotsLeft(float left, int dots);

    static void Describe(host::Fields<ContinueCountdown>& f);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Count(float left);
    void PlaceOverBall();
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro::UI
