// A screen-sized canvas at one pixel per unit, boxes placed in pixels, and pointer input in UI
// coordinates (y up), pushed through the real queue and frame loop.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/core/screen.h"
#include "host/input/surface.h"
#include "host/ui/canvas.h"
#include "host/ui/event_system.h"
#include "host/ui/image.h"
#include "host/ui/pointer_receiver.h"
#include "host/ui/rect_transform.h"

namespace uitest {

struct Received {
    std::string who;
    std::string what;  // "down", "up", "click", "begin", "drag", "end"
    host::PointerEventData data;
};

// Implements every handler and writes what it receives to a shared list.
class Recorder : public host::Component,
                 public host::IPointerDownHandler,
                 public host::IPointerUpHandler,
                 public host::IPointerClickHandler,
                 public host::IBeginDragHandler,
                 public host::IDragHandler,
                 public host::IEndDragHandler {
  public:
    Recorder(std::vector<Received>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPointerDown(const host::PointerEventData& d) override { Note("down", d); }
    void OnPointerUp(const host::PointerEventData& d) override { Note("up", d); }
    void OnPointerClick(const host::PointerEventData& d) override { Note("click", d); }
    void OnBeginDrag(const host::PointerEventData& d) override { Note("begin", d); }
    void OnDrag(const host::PointerEventData& d) override {
        Note("drag", d);
        if (destroyOnDrag) host::Destroy(Object());
    }
    void OnEndDrag(const host::PointerEventData& d) override { Note("end", d); }

    bool destroyOnDrag = false;
    bool throwOnDown = false;

  protected:
    void OnEnable() override { receiver_.Join(*this); }
    void OnDisable() override { receiver_.Leave(); }

  private:
    void Note(const char* what, const host::PointerEventData& d) {
        log_.push_back({name_, what, d});
        if (throwOnDown && std::string(what) == "down") throw std::runtime_error("press failed");
    }
    std::vector<Received>& log_;
    std::string name_;
    host::PointerReceiver receiver_;
};

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.Context().screen.Set(1080, 1920);
        host::Log::Clear();
        host::Log::SetEcho(false);
    }
    void TearDown() override { host::Log::SetEcho(true); }

    host::GameObject& MakeCanvas(std::string name, int sortOrder = 0) {
        host::GameObject& o = engine.CreateObject(std::move(name));
        o.AddComponent<host::Canvas>().SetSortOrder(sortOrder);
        return o;
    }

    // A rectangle at (x, y, w, h) from its parent's lower-left corner, in canvas units.
    host::GameObject& Rect(std::string name, host::GameObject& parent, float x, float y, float w, float h) {
        host::GameObject& o = engine.CreateObject(std::move(name), &parent.GetTransform());
        auto& rect = o.AddComponent<host::RectTransform>();
        rect.SetAnchors(host::Vec2(0.0f), host::Vec2(0.0f));
        rect.SetPivot(host::Vec2(0.0f));
        rect.SetAnchoredPosition({x, y});
        rect.SetSizeDelta({w, h});
        return o;
    }

    // A hit-testable image box that records what it receives.
    host::GameObject& Box(std::string name, host::GameObject& parent, float x, float y, float w, float h) {
        host::GameObject& o = Rect(name, parent, x, y, w, h);
        o.AddComponent<host::Image>();
        o.AddComponent<Recorder>(received, name);
        return o;
    }

    // Raw input is in surface pixels, y down; these take UI positions (screen pixels, y up) and convert,
    // to keep tests readable.
    void Push(host::PointerInput::Kind kind, host::Vec2 ui, int id = 0) {
        const host::ScreenSize& screen = engine.Context().screen;
        const host::Vec2 surface{ui.x * host::Surface::Width / static_cast<float>(screen.width),
                                 (static_cast<float>(screen.height) - ui.y) * host::Surface::Height /
                                     static_cast<float>(screen.height)};
        engine.Context().pointers.Push({kind, surface, id});
    }
    void Down(host::Vec2 ui, int id = 0) { Push(host::PointerInput::Kind::Down, ui, id); }
    void Move(host::Vec2 ui, int id = 0) { Push(host::PointerInput::Kind::Move, ui, id); }
    void Up(host::Vec2 ui, int id = 0) { Push(host::PointerInput::Kind::Up, ui, id); }
    void Step() { engine.Frame(1.0f / 60.0f); }

    // "who.what" of everything received, in order.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const auto& r : received) out.push_back(r.who + "." + r.what);
        return out;
    }

    host::Engine engine;
    host::EventSystem events{engine};
    std::vector<Received> received;
};

}  // namespace uitest
