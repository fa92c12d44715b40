// The hole: steered within a rectangle of its holder's space, spinning about its vertical axis.
#pragma once

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "host/core/fields_fwd.h"

namespace Quarro {

class Hole : public Tessel::Core::Base {
  public:
    float rotationSpeed = 0.0f;  // degrees per second, authored
    host::Vec2 center{0.0f};     // x: local x, y: local z
    host::Vec2 extent{0.0f};     // half-width, half-depth

    void OnGamePreReset();
    void UpdateRotation();
    void UpdatePosition();

    // The hole and its decorations spin while an attempt is under way; on the title they rest, so
    // that the screen does not move until the player does.
    static bool SpinsNow();

    // Clamp with the upper bound tested first, so crossed bounds resolve the same way every time.
    static float Clamp(float value, float mid, float half);

    static void Describe(host::Fields<Hole>& f);

  protected:
    void Awake() override;
    void Update() override;

  private:
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro
