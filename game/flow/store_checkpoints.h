// Folds the store's journal into the save file at quiet moments: each reset and each pause, so that
// no checkpoint lands in the middle of an attempt. The session checkpoints once more at exit.
#pragma once

#include "framework/events/subscription.h"
#include "host/core/frame_stage.h"
#include "host/store/key_value_store.h"

namespace Quarro {

class StoreCheckpoints final : public host::FrameStage {
  public:
    explicit StoreCheckpoints(host::KeyValueStore& store);
    StoreCheckpoints(const StoreCheckpoints&) = delete;
    StoreCheckpoints& operator=(const StoreCheckpoints&) = delete;

    void OnGamePreReset() { store_.Checkpoint(); }
    void OnPause(bool paused) override {
        if (paused) store_.Checkpoint();
    }

  private:
    host::KeyValueStore& store_;
    Tessel::Subscription preReset_;  // left when the checkpoints go
};

}  // namespace Quarro
