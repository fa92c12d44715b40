// A fresh engine that advances tweens each frame, a quiet log, and helpers to put Base objects in it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/base.h"
#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/tween/tween_stage.h"

namespace coretest {

// A plain Base, as scene components use it.
class Probe : public Tessel::Core::Base {};

class BaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::Log::Clear();
        host::Log::SetEcho(false);
        engine.AddStage(tweenStage);
    }
    void TearDown() override { host::Log::SetEcho(true); }

    Probe& Make(const std::string& name, host::Transform* parent = nullptr) {
        return engine.CreateObject(name, parent).AddComponent<Probe>();
    }

    void Frames(int count, float unscaled = 0.1f) {
        for (int i = 0; i < count; ++i) engine.Frame(unscaled);
    }

    host::Engine engine;
    host::TweenStage tweenStage;
    std::vector<std::string> calls;
};

}  // namespace coretest
