// A real game session on the main scene, headless, in a fresh data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

#include "game/app/game_session.h"
#include "host/core/log.h"
#include "host/input/pointer.h"
#include "host/platform/recording_analytics.h"
#include "host/platform/recording_sharing.h"

namespace quarro_test {

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dataDir_ =
            std::filesystem::temp_directory_path() /
            ("quarro-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(dataDir_);
        sharing_ = host::RecordingSharing(dataDir_);
        host::Log::Clear();
        host::PointerQueue::Clear();
    }
    void TearDown() override {
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    Quarro::GameSession& Start() {
        session_ = std::make_unique<Quarro::GameSession>(
            Quarro::SessionOptions{.dataDir = dataDir_, .analytics = &analytics_, .sharing = &sharing_});
        return *session_;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session_->Frame();
    }
    // A tap in the middle of the lower screen, as the touch surface sees it.
    void Tap() {
        host::PointerQueue::Push({host::PointerInput::Kind::Down, {270, 800}});
        Frames(1);
        host::PointerQueue::Push({host::PointerInput::Kind::Up, {270, 800}});
        Frames(1);
    }

    std::filesystem::path dataDir_;
    host::RecordingAnalytics analytics_;
    host::RecordingSharing sharing_;
    std::unique_ptr<Quarro::GameSession> session_;
    static inline int counter_ = 0;
};

}  // namespace quarro_test
