// Routes raw pointer input to UI components, as the input stage of the frame.
//
// A press goes to the topmost hit-testable graphic under the pointer: canvases in ascending sort order,
// and within one canvas later siblings and deeper children over earlier ones. A graphic that is not
// hit-testable lets the press through. Each notification goes to the first active, enabled handler of
// its kind on the hit object or its ancestors (handlers are known from their PointerReceiver), found
// when the press begins; the drags and the release go to those receivers wherever the pointer moves,
// and a click follows when the release is over the same click receiver. Receivers destroyed or
// deactivated meanwhile are skipped.
#pragma once

#include <span>
#include <vector>

#include "host/core/component.h"
#include "host/core/frame_stage.h"
#include "host/core/handle.h"
#include "host/input/pointer.h"
#include "host/ui/pointer_handlers.h"

namespace host {

class Canvas;
class Engine;
class GameObject;

class EventSystem final : public FrameStage {
  public:
    // Joins the engine's frame loop until destroyed; it must not outlive the engine.
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Dispatches the pointer input queued in the engine's frame context since the last frame, oldest first.
    void OnInput() override;
    // Going to the background ends every press, as no release may ever come.
    void OnPause(bool paused) override;

    void Dispatch(const PointerInput& input);
    void Dispatch(std::span<const PointerInput> inputs) {
        for (const PointerInput& input : inputs) Dispatch(input);
    }

    // The object of the topmost hit-testable graphic at `uiPosition` (pixels, y up), or null.
    GameObject* Raycast(Vec2 uiPosition) const;
    // Surface pixels (origin top-left, y down) to UI pixels of the engine's screen (origin bottom-left, y
    // up).
    Vec2 ToUiPosition(Vec2 surfacePosition) const;

    bool IsPressed(int pointerId) const;
    // Ends every press: the release and end of drag reach their receivers, no click follows.
    void CancelAll();

  private:
    // A receiver of one kind of notification: the component, and its handler while it is alive.
    template <typename I>
    struct Target {
        Handle<Component> owner;
        I* handler = nullptr;
    };
    struct Press {
        Target<IPointerDownHandler> down;
        Target<IPointerUpHandler> up;
        Target<IPointerClickHandler> click;
        Target<IBeginDragHandler> beginDrag;
        Target<IDragHandler> drag;
        Target<IEndDragHandler> endDrag;
        Vec2 position{0.0f};
        bool dragging = false;
    };
    struct Pointer {
        int id = 0;
        Vec2 last{0.0f};
        bool seen = false;
        bool pressed = false;
        Press press;
    };

    // The receivers of every kind for a press on `hit` (null: none).
    Press FindReceivers(GameObject* hit);
    Pointer& PointerFor(int id);
    void Down(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Up(int id, Vec2 position, bool mayClick);
    // A movement in UI pixels, in surface pixels.
    Vec2 SurfaceDelta(Vec2 uiDelta) const;

    Engine& engine_;
    std::vector<Pointer> pointers_;
    mutable std::vector<Canvas*> canvases_;  // the raycast's working list, kept to spare an allocation
    std::vector<const GameObject*> chain_;   // the hit object and its ancestors, nearest first; likewise
};

}  // namespace host
