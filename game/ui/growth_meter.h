// The growth meter's face on the in-game display: its hole icon grows as the meter fills (and shrinks
// with it as the enlarged hole runs down), and when the meter is full a line says so for a moment.
#pragma once

#include "framework/core/base.h"
#include "game/hole/hole_increaser.h"
#include "host/core/fields.h"

namespace Quarro::UI {

class GrowthMeter : public Tessel::Core::Base {
  public:
    static constexpr float MessageInTime = 0.3f;
    static constexpr float MessageHoldTime = 1.0f;
    static constexpr float MessageOutTime = 0.4f;

    host::Handle<HoleIncreaser> increaser;         // authored: the meter shown
    host::Handle<Tessel::Core::Base> icon;         // authored: the hole icon
    host::Handle<Tessel::Core::Base> fullMessage;  // authored: inactive at rest
    float emptyIconScale = 0.55f;
    float fullIconScale = 1.0f;

    // The icon's scale for a meter at `progress` (0 empty, 1 full; kept within them).
    float IconScaleAt(float progress) const;
    void ShowFullMessage();

    static void Describe(host::Fields<GrowthMeter>& f);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    bool wasFull_ = false;
    float shownScale_ = -1.0f;
};

}  // namespace Quarro::UI
