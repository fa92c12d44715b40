/*
 * Keeps the three flags of an attempt and turns scene loads, taps, a broken player and a finished
 * level into start, fail, succeed and reset events. The flags live in the engine's state, so the
 * static methods work without an instance. Each transition sets its flags before raising its
 * event, so listeners already read the new state.
 */
#include "game/flow/game_manager.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/core/engine.h"
#include "host/input/keyboard.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

GameManager::State& GameManager::Current() {
    return host::Engine::Current().State<State>();
}

void GameManager::Awake() {
    subscriptions_.Add(Events::SceneLoaded, Bind<&GameManager::OnSceneLoaded>(this));
    subscriptions_.Add(Events::PointerDown, Bind<&GameManager::OnPointerDown>(this));
    subscriptions_.Add(Events::PlayerBroken, Bind<&GameManager::OnPlayerDied>(this));
    subscriptions_.Add(Events::LevelFinished, Bind<&GameManager::OnLevelFinished>(this));
    subscriptions_.Add(Events::OnContinue, Bind<&GameManager::OnContinue>(this));
}

void GameManager::Update() {
    if (host::Keyboard::WentDown(host::Key::R)) ResetGame();
}

void GameManager::ResetGame() {
    Current().isGameStarted = false;
    Current().isGameFailed = false;
    Current().isGameSucceed = false;
    // Two phases: LevelsManager loads the level and its plan in the first, so listeners of the
    // second, such as FinishGenerator, can read the new length.
    Events::GamePreReset.Call();
    Events::GamePostReset.Call();
}

void GameManager::StartGame() {
    Current().isGameStarted = true;
    Events::GameStart.Call();
}

void GameManager::FailGame() {
    Current().isGameFailed = true;
    Events::GameFailed.Call();
}

void GameManager::SucceedGame() {
    Current().isGameSucceed = true;
    Events::GameSucceed.Call();
}

void GameManager::OnSceneLoaded() {
    ResetGame();
}

void GameManager::OnPointerDown() {
    // The first tap starts the attempt and taps during play do nothing. After a failure or success
    // a tap only resets, so starting again takes another tap.
    if (!Current().isGameStarted) {
        StartGame();
    } else if (Current().isGameFailed || Current().isGameSucceed) {
        ResetGame();
    }
}

void GameManager::OnPlayerDied() {
    FailGame();
}

void GameManager::OnLevelFinished() {
    SucceedGame();
}

void GameManager::OnContinue() {
    // The started flag stays set, so the same attempt goes on without a reset.
    Current().isGameFailed = false;
}

}  // namespace Quarro
