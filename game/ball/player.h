// The ball: rolls forward once the attempt starts, shatters on contact, finishes past the level length.
#pragma once

#include <vector>

#include "framework/core/base.h"
#include "framework/events/subscriptions.h"
#include "host/core/fields_fwd.h"

namespace host {
class Rigidbody;
class MeshRenderer;
}  // namespace host

namespace Quarro {

class Player : public Tessel::Core::Base {
  public:
    static constexpr host::Vec3 StartPosition{0.0f, 0.5f, 0.0f};
    static constexpr host::Vec3 RollingSpin{400.0f, 0.0f, 0.0f};  // degrees per second, own axes
    static constexpr float PieceImpulse = 10.0f;
    static constexpr float ContinueWait = 1.0f;

    host::Handle<host::GameObject> Cleaner;                  // authored
    float speed = 10.0f;                                     // authored, units per second
    std::vector<host::Handle<host::Rigidbody>> brokenParts;  // authored, children of the ball

    // The current engine's ball, set by the ball itself while it lives.
    struct State {
        Player* _player = nullptr;
    };
    static State& Current();

    static Player* GetInstance() { return Current()._player; }
    // The ball's forward position, 0 while there is no ball (the road coordinate of every reset).
    static float BallZ() {
        Player* ball = GetInstance();
        return ball ? ball->GetPositionZ() : 0.0f;
    }

    void ActivateBrokenParts();
    void DeactivateBrokenParts();
    void UpdatePosition();
    void UpdateRotation();
    void CheckFinish();
    void OnGamePreReset();
    void OnGameStarted();
    void OnContinue();
    host::Routine WaitToGo();

    bool IsBroken() const { return _isBroken; }

    static void Describe(host::Fields<Player>& f);

    void OnTriggerEnter(host::Collider& other) override;

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    bool _isBroken = false;
    host::MeshRenderer* _renderer = nullptr;
    std::vector<host::Vec3> _brokenPartsLocalPositions;
    Tessel::Subscriptions<3> subscriptions_;
};

}  // namespace Quarro
