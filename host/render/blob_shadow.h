// A soft round shadow on the ground under its parent object, for the ball and the obstacles. It sits on
// a child object whose MeshRenderer draws the "shadow" disc; every frame, after the updates, it lays
// that child flat on the ground below the parent, shifted away from the sun by the parent's height,
// and fades it out as the parent sinks below the ground (into the hole); a parent whose own renderer is
// switched off casts none. All shadows share one mesh
// and material, so they are drawn in one batch however many there are.
//
// Authored on the child: {"type": "BlobShadow", "radius": 0.7, "strength": 0.35, "groundY": 0}
#pragma once

#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/core/handle.h"

namespace host {

class MeshRenderer;

class BlobShadow : public Component {
  public:
    static constexpr float Lift = 0.012f;      // above the ground, to stay clear of it in depth
    static constexpr float FadeDepth = 0.35f;  // the parent's sink below the ground that fades it out

    float radius = 0.6f;     // world units
    float strength = 0.35f;  // opacity at its centre
    float groundY = 0.0f;

    static void Describe(Fields<BlobShadow>& fields);

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    // The parent's own renderer, found once per parent rather than by a type search every frame.
    const MeshRenderer* Caster(GameObject& parent);

    MeshRenderer* renderer_ = nullptr;
    Handle<GameObject> casterOwner_;
    Handle<MeshRenderer> caster_;
};

}  // namespace host
