/*
 * Runs the ball through an attempt: each Update moves it, spins it and then tests for the finish,
 * so the test sees this frame's position. The flag _isBroken links the phases: a contact sets it,
 * which halts the ball and mutes further contacts, and the pre-reset clears it, or WaitToGo does
 * after a continue. The ball travels by writing its transform; forces are applied to its broken
 * pieces alone.
 */
#include "game/ball/player.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/game_manager.h"
#include "game/flow/levels_manager.h"
#include "host/core/engine.h"
#include "host/core/fields.h"
#include "host/core/game_object.h"
#include "host/core/time.h"
#include "host/physics/collider.h"
#include "host/physics/rigidbody.h"
#include "host/platform/analytics.h"
#include "host/render/mesh_renderer.h"
#include "host/store/prefs.h"
#include "host/store/store_transaction.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

void Player::Describe(host::Fields<Player>& f) {
    f.Optional("Cleaner", &Player::Cleaner)
        .Add("speed", &Player::speed)
        .Optional("brokenParts", &Player::brokenParts);
}

Player::State& Player::Current() {
    return host::Engine::Current().State<State>();
}

void Player::Awake() {
    Current()._player = this;
    LevelsManager::Current().ball = this;
    _renderer = Object().GetComponent<host::MeshRenderer>();
    _brokenPartsLocalPositions.clear();
    for (const auto& part : brokenParts) {
        // A missing part still takes a slot, so an index means the same piece in both vectors when
        // ActivateBrokenParts pairs them.
        _brokenPartsLocalPositions.push_back(part ? part->GetTransform().LocalPosition() : host::Vec3(0.0f));
    }
    // As a kinematic trigger the ball reports contacts to OnTriggerEnter without being pushed by
    // them or falling.
    if (auto* collider = Object().GetComponent<host::Collider>()) collider->SetIsTrigger(true);
    if (auto* body = Object().GetComponent<host::Rigidbody>()) body->SetIsKinematic(true);
    subscriptions_.Add(Events::GamePreReset, Bind<&Player::OnGamePreReset>(this));
    subscriptions_.Add(Events::GameStart, Bind<&Player::OnGameStarted>(this));
    subscriptions_.Add(Events::OnContinue, Bind<&Player::OnContinue>(this));
}

void Player::OnDestroy() {
    // Cleared only while it still points here, so a ball that registered later keeps its place
    // when this one is destroyed.
    if (Current()._player == this) Current()._player = nullptr;
    if (LevelsManager::Current().ball == this) LevelsManager::Current().ball = nullptr;
    Base::OnDestroy();
}

void Player::Update() {
    UpdatePosition();
    UpdateRotation();
    CheckFinish();
}

void Player::UpdatePosition() {
    if (!GameManager::IsGameStarted() || GameManager::IsGameFailed() || _isBroken) return;
    // At speed 10 and a frame of 0.02 seconds the ball advances 0.2 units.
    SetPositionZ(GetPositionZ() + speed * host::Time::DeltaTime());
}

void Player::UpdateRotation() {
    // Waiting on the title the ball stands still, so that the screen rests until the player starts.
    if (!GameManager::IsGameStarted()) return;
    // A frame of 0.02 seconds gives a step of 8 degrees. Multiplying it on the right turns the
    // ball about its own axes, and adding small steps to the quaternion avoids reading Euler
    // angles back.
    const host::Vec3 step = RollingSpin * host::Time::DeltaTime();
    auto& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * host::EulerToQuat(step));
}

void Player::CheckFinish() {
    if (GameManager::IsGameSucceed()) return;
    // The comparison is strict: with a level length of 100, a ball at exactly 100 is not finished,
    // at 100.2 it is.
    if (GetPositionZ() > static_cast<float>(LevelsManager::GetLevelLength())) {
        host::Analytics::Get().LogEvent("Win", {{"levelIndex", LevelsManager::GetCurrentLevelIndex()}});
        // The level counter and the reward are one completion: a crash keeps both or neither.
        host::StoreTransaction completion(host::Prefs::Get());
        Events::LevelFinished.Call();
        completion.Commit();
    }
}

void Player::OnTriggerEnter(host::Collider& other) {
    if (_isBroken) return;
    host::Analytics::Get().LogEvent("Lose", {{"levelIndex", LevelsManager::GetCurrentLevelIndex()},
                                             {"obstaculeIndex", other.Object().Name()}});
    // Set before the event is raised, so handlers of PlayerBroken already find IsBroken() true.
    _isBroken = true;
    if (_renderer) _renderer->SetRendererEnabled(false);
    ActivateBrokenParts();
    Events::PlayerBroken.Call();
}

void Player::ActivateBrokenParts() {
    const host::Vec3 center = GetTransform().Position();
    for (std::size_t i = 0; i < brokenParts.size(); ++i) {
        host::Rigidbody* body = brokenParts[i].Get();
        if (!body) continue;
        host::Transform& t = body->GetTransform();
        // Detached pieces no longer follow the ball, which may be moved while they fly.
        t.SetParent(nullptr, true);
        t.SetRotation(host::IdentityQuat());
        // The saved local offset is used as a world offset, whatever the ball's spin. With the
        // ball at (0, 0.5, 30) and an offset of (0.2, 0, 0), the piece starts at (0.2, 0.5, 30)
        // and gets an impulse of (2, 0, 0). A piece with no offset gets none.
        t.SetPosition(center + _brokenPartsLocalPositions[i]);
        const host::Vec3 direction = t.Position() - center;
        body->SetIsKinematic(false);
        // Pieces are reused, so speed left from an earlier break must go before the new impulse.
        body->SetVelocity(host::Vec3(0.0f));
        body->SetAngularVelocity(host::Vec3(0.0f));
        body->Object().SetActive(true);
        body->AddForce(direction * PieceImpulse, host::ForceMode::Impulse);
    }
}

// Pieces are hidden but not attached again; the next break places them afresh from the saved
// offsets.
void Player::DeactivateBrokenParts() {
    for (const auto& part : brokenParts) {
        if (part) part->Object().SetActive(false);
    }
}

void Player::OnGamePreReset() {
    _isBroken = false;
    if (_renderer) _renderer->SetRendererEnabled(true);
    DeactivateBrokenParts();
    SetPosition(StartPosition);
}

void Player::OnGameStarted() {
    SetRotation(host::Vec3(0.0f));
}

void Player::OnContinue() {
    DeactivateBrokenParts();
    if (Cleaner) Cleaner->SetActive(true);
    if (_renderer) _renderer->SetRendererEnabled(true);
    // The ball is visible again at once but stays broken until the routine ends, so for that time
    // it stands still and ignores contacts while Cleaner is active.
    StartRoutine(WaitToGo());
}

host::Routine Player::WaitToGo() {
    co_await host::WaitForSeconds{ContinueWait};
    _isBroken = false;
    if (Cleaner) Cleaner->SetActive(false);
}

}  // namespace Quarro
