// A small burst of sparks from the hole's rim each time an obstacle drops in: the sparks (the children
// of its object, each with a MeshRenderer of one shared transparent material) fly up and out from the
// hole's place at that moment, fall back, shrink and fade. Idle sparks draw nothing.
#pragma once

#include <vector>

#include "framework/events/subscriptions.h"
#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/core/game_object.h"
#include "host/core/handle.h"
#include "host/core/math.h"

namespace host {
class MeshRenderer;
}

namespace Quarro {

class SwallowBurst : public host::Component {
  public:
    host::Handle<host::GameObject> hole;  // authored: where the sparks start
    float rimRadius = 1.6f;               // authored, world units
    float lifetime = 0.45f;               // seconds
    float sparkSize = 0.3f;               // world units at the start
    float outwardSpeed = 2.2f;
    float upwardSpeed = 4.0f;
    float gravity = 14.0f;

    void OnObstacleHit();

    static void Describe(host::Fields<SwallowBurst>& f);

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct Spark {
        host::Transform* transform = nullptr;
        host::MeshRenderer* renderer = nullptr;
        host::Vec3 velocity{0.0f};
        host::Vec3 spin{0.0f};
        float age = -1.0f;  // below zero: idle
    };
    float NextUnit();  // 0…1, the burst's own sequence: the game's shared generator stays untouched

    std::vector<Spark> sparks_;
    std::size_t next_ = 0;
    unsigned state_ = 0x9e3779b9u;
    Tessel::Subscriptions<1> subscriptions_;
};

}  // namespace Quarro
