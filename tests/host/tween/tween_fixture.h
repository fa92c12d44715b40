// Shared set-up for tween tests: a fresh engine (whose tweens these are) and a quiet log for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/tween/tweens.h"

namespace host::testing {

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        Log::SetEcho(false);
    }
    void TearDown() override { Log::SetEcho(true); }

    // Runs frames of `unscaled` seconds at `timeScale`, counting them from the start of the test.
    void Frames(int count, float unscaled, float timeScale = 1.0f) {
        for (int i = 0; i < count; ++i) {
            ++frame_;
            Tweens::Update(unscaled * timeScale, unscaled);
        }
    }

    // A callback that records its name and the frame it ran in.
    TweenCallback Mark(const char* name) {
        return [this, name] { events_.push_back(std::string(name) + "@" + std::to_string(frame_)); };
    }

    Engine engine_;
    int frame_ = 0;
    std::vector<std::string> events_;
};

}  // namespace host::testing
