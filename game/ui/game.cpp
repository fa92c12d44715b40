/*
 * Fills the level numbers once per showing and the progress bar on each update, both read from
 * LevelsManager. Events drive the visibility: a start shows the display, while a success or a
 * coming reset hides it.
 */
#include "game/ui/game.h"

#include "framework/events/callback.h"
#include "framework/events/events.h"
#include "game/flow/levels_manager.h"
#include "host/core/fields.h"

namespace Quarro::UI {

using Tessel::Bind;
using Tessel::Events;

void Game::Subscribe() {
    subscriptions_.Add(Events::GameStart, Bind<&Game::Show>(this));
    subscriptions_.Add(Events::GameSucceed, Bind<&Game::Hide>(this));
    subscriptions_.Add(Events::GamePreReset, Bind<&Game::Hide>(this));
}

void Game::Unsubscribe() {
    subscriptions_.Clear();
}

void Game::OnStartShowing() {
    // The wrap is applied before adding, so the second number is one above the first even at the
    // wrap: a remainder of 4 reads 5 and 6.
    const int index = LevelsManager::Current().currentLevelIndex % LevelsManager::IndexWrap;
    if (auto* text = currentLevelText.Get()) text->SetText(index + 1);
    if (auto* text = nextLevelText.Get()) text->SetText(index + 2);
    if (auto* bar = progressBar.Get()) bar->SetFillAmount(0.0f);
}

void Game::Update() {
    if (auto* bar = progressBar.Get()) bar->SetFillAmount(LevelsManager::GetLevelProgress());
}

void Game::Describe(host::Fields<Game>& f) {
    DescribeCanvasElement(f);
    f.Add("currentLevelText", &Game::currentLevelText);
    f.Add("nextLevelText", &Game::nextLevelText);
    f.Add("progressBar", &Game::progressBar);
}

}  // namespace Quarro::UI
