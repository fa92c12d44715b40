// A simulated body: dynamic (moved by forces, contacts and gravity, writing its placement back to the
// transform after each step) or kinematic (following its transform, pushing dynamic bodies, unmoved by
// them). Its shape is made of the solid colliders on the same object.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/core/component.h"
#include "host/core/fields_fwd.h"
#include "host/core/math.h"

class btRigidBody;
class btCompoundShape;

namespace host {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // units/s², over the next step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // units/s, at once, whatever the mass
};

class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    float Mass() const { return mass_; }
    void SetMass(float mass);  // kept above zero
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Fractions of the linear and angular velocity lost per second (0–1).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(Vec3 velocity);

    // No effect on a kinematic body. Wakes a sleeping one.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // A dynamic body at rest for a while sleeps until something touches or pushes it.
    bool IsSleeping() const;
    void WakeUp();
    // Puts a dynamic body to sleep now, or as it enters the simulation: it stays where it is, its
    // velocity zero, until a force, a velocity, an awake body or a moving solid reaches it. Triggers still
    // see it. For bodies placed at rest, which would otherwise spend their first seconds settling awake.
    void Sleep();

    static void Describe(Fields<Rigidbody>& f);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class Collider;

    // Bodies that exist, running or not: no world ever holds more of them waiting at once.
    static inline std::atomic<std::size_t> existing_{0};

    // Mode, mass, damping and gravity onto the Bullet body.
    void ApplyProperties();
    void UpdateMassProperties();
    // The largest frictions of its solid colliders onto the Bullet body.
    void ApplyFrictions();

    // What the mass properties were last worked out from: a body entering again unchanged keeps them.
    struct MassBasis {
        int shapeRevision = -1;
        float mass = 0.0f;
        bool kinematic = false;
        bool gravity = false;
        Vec3 gravityVector{0.0f};
        bool operator==(const MassBasis&) const = default;
    };
    MassBasis CurrentMassBasis() const;

    bool isKinematic_ = false;
    float mass_ = 1.0f;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;

    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    MassBasis massBasis_;

    // Kept by the physics world while the body is running.
    PhysicsWorld* world_ = nullptr;
    std::size_t worldIndex_ = 0;
    bool pending_ = false;
    std::size_t pendingSlot_ = 0;
    bool inSimulation_ = false;
    bool sleepAtEntry_ = false;
    bool modePending_ =
        false;  // made kinematic or dynamic while running: Bullet learns of it at the next step
    PhysicsWorld* deferredIn_ = nullptr;  // Bullet still holds the body for a queued removal or reshape
    bool awake_ =
        false;  // awake after the last step: its placement is written back once more on falling asleep
    // The colliders whose shapes its compound holds. A body that leaves keeps the shapes of colliders leaving
    // with it (parked), so that coming back together costs no reshape.
    RecycledVector<Collider*> colliders_;
    // A solid collider of its object may be in the world outside its shape: the next entry looks through the
    // object's components instead of keeping the parked shapes.
    bool scanAtEntry_ = true;
    bool shedQueued_ = false;  // to let go of colliders that left while it ran, unless it leaves too
    std::size_t shedSlot_ = 0;
    std::uint64_t syncedVersion_ = 0;
    int layer_ = -1;
};

}  // namespace host
