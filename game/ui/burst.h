// A moment for an unlock: a soft flash swells behind the cell and a ring of sparks flies out and
// fades. Inactive at rest; each Play starts it again and it switches itself off when done.
#pragma once

#include <vector>

#include "framework/core/base.h"
#include "host/core/fields.h"

namespace Quarro::UI {

class Burst : public Tessel::Core::Base {
  public:
    static constexpr float Time = 0.6f;

    host::Handle<Tessel::Core::Base> glow;                 // authored: the flash
    std::vector<host::Handle<Tessel::Core::Base>> sparks;  // authored: sent out evenly round the circle
    float distance = 190.0f;                               // canvas units the sparks travel

    void Play();

    static void Describe(host::Fields<Burst>& f);

  protected:
    // Cut short by its screen going away, it does not come back with the screen.
    void OnDisable() override;
};

}  // namespace Quarro::UI
