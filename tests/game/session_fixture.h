// A real game session on the main scene, headless, in a fresh data folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/ui/canvas_element.h"
#include "game/app/game_session.h"
#include "host/core/log.h"
#include "host/input/pointer.h"
#include "host/platform/recording_analytics.h"
#include "host/platform/recording_sharing.h"
#include "host/ui/graphic.h"
#include "host/ui/text_graphic.h"
#include "host/ui/ui_inspector.h"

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
    // A tap in the band of the screen that buttons leave free, as the touch surface sees it.
    void Tap() {
        host::PointerQueue::Push({host::PointerInput::Kind::Down, {270, 720}});
        Frames(1);
        host::PointerQueue::Push({host::PointerInput::Kind::Up, {270, 720}});
        Frames(1);
    }

    // ---- the user interface as a player sees it ----

    host::Engine& Engine() { return session_->Engine(); }
    // Names of the screens whose objects are active, sorted.
    std::vector<std::string> ActiveScreens() {
        std::vector<std::string> names;
        for (auto* s : Engine().FindComponents<Tessel::UI::CanvasElement>())
            names.push_back(s->Object().Name());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The active UI object with this path (as --ui-dump writes it), or null.
    host::GameObject* UiObject(const std::string& path) {
        for (const host::UiNode& node : host::UiInspector::ActiveNodes(Engine()))
            if (node.path == path) return node.object;
        return nullptr;
    }
    bool Shown(const std::string& path) { return UiObject(path) != nullptr; }
    // A component of an active UI object; a failure of the test when the object is not shown.
    template <typename T>
    T* UiComponent(const std::string& path) {
        host::GameObject* o = UiObject(path);
        if (!o) ADD_FAILURE() << "no active UI object " << path;
        return o ? o->GetComponent<T>() : nullptr;
    }
    std::string TextOf(const std::string& path) {
        auto* t = UiComponent<host::TextGraphic>(path);
        return t ? t->GetText() : "";
    }
    float AlphaOf(const std::string& path) {
        auto* g = UiComponent<host::Graphic>(path);
        return g ? g->Alpha() : -1.0f;
    }
    // A press and release at the centre of a button, as a finger would.
    void Click(const std::string& nameOrPath) {
        const auto node = host::UiInspector::FindClickable(Engine(), nameOrPath);
        ASSERT_TRUE(node) << nameOrPath;
        host::PointerQueue::Push({host::PointerInput::Kind::Down, node->rect.Center()});
        Frames(1);
        host::PointerQueue::Push({host::PointerInput::Kind::Up, node->rect.Center()});
        Frames(1);
    }

    std::filesystem::path dataDir_;
    host::RecordingAnalytics analytics_;
    host::RecordingSharing sharing_;
    std::unique_ptr<Quarro::GameSession> session_;
    static inline int counter_ = 0;
};

}  // namespace quarro_test
