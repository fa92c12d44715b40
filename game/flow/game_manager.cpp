#include "game/flow/game_manager.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "host/input/keyboard.h"

namespace Quarro {

using Tessel::Bind;
using Tessel::Events;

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
    isGameStarted = false;
    isGameFailed = false;
    isGameSucceed = false;
    Events::GamePreReset.Call();
    Events::GamePostReset.Call();
}

void GameManager::StartGame() {
    isGameStarted = true;
    Events::GameStart.Call();
}

void GameManager::FailGame() {
    isGameFailed = true;
    Events::GameFailed.Call();
}

void GameManager::SucceedGame() {
    isGameSucceed = true;
    Events::GameSucceed.Call();
}

void GameManager::OnSceneLoaded() {
    ResetGame();
}

void GameManager::OnPointerDown() {
    if (!isGameStarted) {
        StartGame();
    } else if (isGameFailed || isGameSucceed) {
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
    isGameFailed = false;
}

}  // namespace Quarro
