// One run of the game as the frame loop drives it: the session, the autoplay bot when asked for, and
// the counters the summary reports.
#pragma once

#include <optional>

#include "game/app/game_session.h"
#include "game/app/play_counters.h"
#include "game/bot/autoplay_bot.h"
#include "host/app/frame_client.h"
#include "host/app/recording_writer.h"

namespace Quarro {

struct GameRunOptions {
    bool autoplay = false;
    // Above 0: the bot stops acting once this many levels are completed.
    int levels = 0;
    // The run ends there too (otherwise it lasts its frames, the last screen left up for a script).
    bool endAtLevels = false;
    // The run's recording, whose writer rests with the session's.
    host::RecordingWriter* recording = nullptr;
};

class GameRun final : public host::FrameClient {
  public:
    GameRun(GameSession& session, GameRunOptions options);

    host::Engine& FrameEngine() override { return session_.Engine(); }
    host::ManualClock* FrameClock() override { return session_.FrameClock(); }
    bool Finished() const override { return options_.endAtLevels && LevelsDone(); }
    void BeforeFrame() override;
    void Frame(float delta) override { session_.Frame(delta); }
    void Redraw() override { session_.Renderer().Render(); }
    bool PictureChanged() const override { return session_.Renderer().LastFrame().windowDrawn; }
    void Rest(bool resting) override;

    const PlayCounters& Counters() const { return counters_; }
    bool LevelsDone() const { return options_.levels > 0 && counters_.LevelsCompleted() >= options_.levels; }

  private:
    GameSession& session_;
    GameRunOptions options_;
    PlayCounters counters_;
    std::optional<AutoplayBot> bot_;
};

}  // namespace Quarro
