// A small scene with an engine, a physics world using the project's layer settings, and object makers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/engine.h"
#include "host/core/layers.h"
#include "host/core/log.h"
#include "host/physics/box_collider.h"
#include "host/physics/physics_settings.h"
#include "host/physics/physics_world.h"
#include "host/physics/rigidbody.h"
#include "host/physics/sphere_collider.h"

namespace physics_test {

using host::Vec3;

inline constexpr int Default = host::Layers::Default;

// A layer of the project's physics settings by the name its file (assets/physics.json) gives it: the
// file is where layer numbers come from.
inline int LayerNamed(const host::PhysicsSettings& settings, std::string_view name) {
    for (int i = 0; i < host::Layers::Count; ++i) {
        if (settings.layerNames[i] == name) return i;
    }
    throw std::logic_error("assets/physics.json names no layer \"" + std::string(name) + "\"");
}

// Static means that MakeObject adds no Rigidbody at all; the other two get one and differ in its
// kinematic flag.
enum class Body { Static, Kinematic, Dynamic };

// Counts the trigger notifications its object receives.
class TriggerLog : public host::Component {
  public:
    int enters = 0;
    int stays = 0;
    std::vector<std::string> enteredBy;
    // Both callbacks are optional. They run after the counters are updated, so a callback that
    // reads them already sees the current notification.
    std::function<void(host::Collider&)> onEnter;
    std::function<void(host::Collider&)> onStay;

    void OnTriggerEnter(host::Collider& other) override {
        ++enters;
        enteredBy.push_back(other.Object().Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(host::Collider& other) override {
        ++stays;
        if (onStay) onStay(other);
    }
};

class PhysicsFixture : public ::testing::Test {
  protected:
    PhysicsFixture() {
        settings.Apply(physics);
        host::Log::Clear();
    }

    // Frames of 1/60 s; the fixed step stays at its default 0.02 s.
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses none:
    // 0.2 s gives 12 frames.
    void StepSeconds(float seconds) { StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    host::GameObject& MakeObject(const std::string& name, Vec3 position, int layer, Body body,
                                 host::Transform* parent = nullptr) {
        host::GameObject& o = engine.CreateObject(name, parent);
        o.SetLayer(layer);
        o.GetTransform().SetPosition(position);
        // A static object ends up without a Rigidbody, so tests that handle all three kinds check
        // GetComponent for null.
        if (body != Body::Static) o.AddComponent<host::Rigidbody>().SetIsKinematic(body == Body::Kinematic);
        return o;
    }
    host::GameObject& MakeBox(const std::string& name, Vec3 position, Vec3 size, int layer, Body body,
                              bool trigger = false) {
        host::GameObject& o = MakeObject(name, position, layer, body);
        auto& box = o.AddComponent<host::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return o;
    }
    // The default slab has its top at y = 0 (-0.5 plus half of 1), so a unit box rests on it at y
    // = 0.5.
    host::GameObject& MakeRoad(Vec3 position = {0, -0.5f, 0}, Vec3 size = {20, 1, 20}) {
        return MakeBox("road", position, size, Road, Body::Static);
    }

    host::Engine engine;  // first: the settings name the engine's layers
    const host::PhysicsSettings settings = host::PhysicsSettings::Load();
    host::PhysicsWorld physics{engine};

    // The project's layers.
    const int Magnet = LayerNamed(settings, "Magnet");
    const int HoleLayerChanger = LayerNamed(settings, "HoleLayerChanger");
    const int Road = LayerNamed(settings, "Road");
    const int ObstacleOutHole = LayerNamed(settings, "ObstacleOutHole");
    const int ObstacleInHole = LayerNamed(settings, "ObstacleInHole");
    const int Ball = LayerNamed(settings, "Ball");
    const int BallPieces = LayerNamed(settings, "BallPieces");
    const int Cleaner = LayerNamed(settings, "Cleaner");
};

}  // namespace physics_test
