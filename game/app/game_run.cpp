/*
 * Lets the bot act before a frame until the wanted levels are completed, and passes resting on to
 * the session and the recording's writer.
 */
#include "game/app/game_run.h"

namespace Quarro {

GameRun::GameRun(GameSession& session, GameRunOptions options)
    : session_(session), options_(options), counters_(session.Engine()) {
    if (options_.autoplay) bot_.emplace();
}

void GameRun::BeforeFrame() {
    if (bot_ && !LevelsDone()) bot_->Play(session_.Engine());
}

}  // namespace Quarro

namespace Quarro {

void GameRun::Rest(bool resting) {
    session_.Rest(resting);
    if (options_.recording) options_.recording->SetResting(resting);
}

}  // namespace Quarro
