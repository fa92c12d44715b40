// An engine that advances tweens, a UI event system over a screen-sized canvas on the "UI" layer, and
// a screen that writes its hooks to a log. Tear-down checks that no event kept a subscriber.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/events/events.h"
#include "framework/ui/canvas_element.h"
#include "host/core/engine.h"
#include "host/core/layers.h"
#include "host/core/log.h"
#include "host/core/screen.h"
#include "host/core/time.h"
#include "host/input/surface.h"
#include "host/tween/tween_stage.h"
#include "host/tween/tweens.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"

namespace uitest {

// Writes every hook to a shared log as "<name>.<hook>".
class LoggingScreen : public Tessel::UI::CanvasElement {
  public:
    std::vector<std::string>* log = nullptr;
    int awakeCount = 0;
    bool awokeBeforeSubscribe = false;
    std::uint64_t finishedShowingIn = 0;  // frame number

    void Subscribe() override {
        awokeBeforeSubscribe = awakeCount > 0;
        Note("Subscribe");
        Tessel::Events::GameFailed + Tessel::Bind<&LoggingScreen::Show>(this);
    }
    void Unsubscribe() override {
        Note("Unsubscribe");
        Tessel::Events::GameFailed - Tessel::Bind<&LoggingScreen::Show>(this);
    }
    void OnStartShowing() override { Note("OnStartShowing"); }
    void OnFinishShowing() override {
        finishedShowingIn = host::Time::FrameCount();
        Note("OnFinishShowing");
    }
    void OnStartHiding() override { Note("OnStartHiding"); }
    void OnFinishHiding() override { Note("OnFinishHiding"); }

    static void Describe(host::Fields<LoggingScreen>& f) { DescribeCanvasElement(f); }

  protected:
    void Awake() override { ++awakeCount; }

  private:
    void Note(const char* hook) {
        if (log) log->push_back(Object().Name() + "." + hook);
    }
};

class UiTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.1f;

    void SetUp() override {
        host::Log::Clear();
        host::Log::SetEcho(false);
        engine = std::make_unique<host::Engine>();
        engine->Context().screen.Set(1080, 1920);
        for (std::size_t i = 0; i < Tessel::Events::Count; ++i)
            subscribers_[i] = Tessel::Events::All()[i]->SubscriberCount();
        engine->AddStage(tweens);
        events = std::make_unique<host::EventSystem>(*engine);
        canvas = &engine->CreateObject("Canvas");
        canvas->SetLayer(host::Layers::UI);
        canvas->AddComponent<host::Canvas>();
    }

    void TearDown() override {
        events.reset();
        if (engine) {  // a test may have ended it already
            while (!engine->Roots().empty()) engine->DestroyImmediate(*engine->Roots().back());
            for (std::size_t i = 0; i < Tessel::Events::Count; ++i) {
                EXPECT_EQ(Tessel::Events::All()[i]->SubscriberCount(), subscribers_[i])
                    << Tessel::Events::All()[i]->name << " kept a subscriber after every object went away";
            }
        }
        engine.reset();
        host::Log::SetEcho(true);
    }

    // A child of `parent` (the canvas when null) on the "UI" layer, filling a rectangle of canvas units
    // from the parent's lower-left corner.
    host::GameObject& Make(std::string name, host::GameObject* parent = nullptr, float x = 0, float y = 0,
                           float w = 100, float h = 100) {
        host::GameObject& o =
            engine->CreateObject(std::move(name), &(parent ? parent : canvas)->GetTransform());
        o.SetLayer(host::Layers::UI);
        auto& rect = o.AddComponent<host::RectTransform>();
        rect.SetAnchors(host::Vec2(0.0f), host::Vec2(0.0f));
        rect.SetPivot(host::Vec2(0.5f));
        rect.SetAnchoredPosition({x + w / 2, y + h / 2});
        rect.SetSizeDelta({w, h});
        return o;
    }

    // Adds T to `object` while it is inactive and lets `configure` set its authored fields first, so
    // that the creation step sees them; the object keeps its own active flag.
    template <typename T, typename Configure>
    T& Attach(host::GameObject& object, Configure configure) {
        const bool wasActive = object.ActiveSelf();
        object.SetActive(false);
        T& component = object.AddComponent<T>();
        configure(component);
        object.SetActive(wasActive);
        return component;
    }

    LoggingScreen& Screen(std::string name, float showTime, float hideTime,
                          host::GameObject* parent = nullptr) {
        return Attach<LoggingScreen>(Make(std::move(name), parent), [&](LoggingScreen& s) {
            s.log = &log;
            s.showTime = showTime;
            s.hideTime = hideTime;
        });
    }

    void Frames(int count, float delta = kFrame) {
        for (int i = 0; i < count; ++i) engine->Frame(delta);
    }

    // Pointer input at a UI position (pixels, y up), delivered in the next frame.
    void Press(host::Vec2 ui) { Push(host::PointerInput::Kind::Down, ui); }
    void Release(host::Vec2 ui) { Push(host::PointerInput::Kind::Up, ui); }

    host::TweenStage tweens;
    std::unique_ptr<host::Engine> engine;
    std::unique_ptr<host::EventSystem> events;
    host::GameObject* canvas = nullptr;
    std::vector<std::string> log;

  private:
    // Screen pixels (y up) to the surface pixels (y down) of raw input.
    void Push(host::PointerInput::Kind kind, host::Vec2 ui) {
        const host::ScreenSize& screen = engine->Context().screen;
        const host::Vec2 surface{ui.x * host::Surface::Width / static_cast<float>(screen.width),
                                 (static_cast<float>(screen.height) - ui.y) * host::Surface::Height /
                                     static_cast<float>(screen.height)};
        engine->Context().pointers.Push({kind, surface, 0});
    }
    std::array<std::size_t, Tessel::Events::Count> subscribers_{};
};

}  // namespace uitest
