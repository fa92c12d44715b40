#include "host/ui/event_system.h"

#include <algorithm>

#include "host/core/engine.h"
#include "host/core/log.h"
#include "host/input/surface.h"
#include "host/ui/canvas.h"
#include "host/ui/graphic.h"
#include "host/ui/pointer_receiver.h"

namespace host {
namespace {

// Whether a component may receive events: running, and not about to be destroyed with its object.
bool Receives(const Component& c) {
    if (!c.IsActiveAndEnabled()) return false;
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        if (t->Object().DestroyPending()) return false;
    }
    return true;
}

template <typename Target, typename Call>
void Send(const Target& target, Call call) {
    Component* c = target.owner.Get();
    if (!c || !Receives(*c)) return;
    Guarded("ui", [&] { call(*target.handler); });
}

// Whether `a` stands before `b` among the components of their one object.
bool ComesFirst(const Component& a, const Component& b) {
    for (const auto& c : a.Object().Components()) {
        if (c.get() == &a) return true;
        if (c.get() == &b) return false;
    }
    return false;
}

// Takes `handler` of `owner`, `depth` objects up from the hit one, if it is nearer than the target's.
template <typename Target, typename I>
void Offer(Target& target, std::size_t& targetDepth, I* handler, Component& owner, std::size_t depth) {
    if (!handler) return;
    if (target.handler) {
        if (depth > targetDepth) return;
        if (depth == targetDepth && !ComesFirst(owner, *target.owner.Get())) return;
    }
    target.owner = Handle<Component>(&owner);
    target.handler = handler;
    targetDepth = depth;
}

// Depth-first in drawing order; the last hit found is the topmost. Nested canvases are skipped here
// because they are visited as canvases of their own.
void FindTopmost(GameObject& object, const Canvas& canvas, Vec2 point, GameObject*& hit) {
    // Leaving here skips the whole subtree, children included.
    if (!object.ActiveInHierarchy() || object.DestroyPending()) return;
    if (const Canvas* own = object.GetComponent<Canvas>(); own && own != &canvas) return;
    for (const auto& c : object.Components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(c.get());
        // One hit graphic is enough for the object; its children are visited afterwards and may
        // replace the hit.
        if (graphic && graphic->Raycast(point)) {
            hit = &object;
            break;
        }
    }
    for (Transform* child : object.GetTransform().Children())
        FindTopmost(child->Object(), canvas, point, hit);
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    engine_.AddStage(*this);
}

EventSystem::~EventSystem() {
    engine_.RemoveStage(*this);
}

void EventSystem::OnInput() {
    Dispatch(engine_.Context().pointers.Take());
}

void EventSystem::OnPause(bool paused) {
    if (paused) CancelAll();
}

Vec2 EventSystem::ToUiPosition(Vec2 surfacePosition) const {
    const ScreenSize& screen = engine_.Context().screen;
    const Vec2 pixels = Surface::ToScreen(surfacePosition, screen);
    return {pixels.x, static_cast<float>(screen.height) - pixels.y};
}

Vec2 EventSystem::SurfaceDelta(Vec2 uiDelta) const {
    return Surface::DeltaFromScreen(uiDelta, engine_.Context().screen);
}

void EventSystem::Dispatch(const PointerInput& input) {
    const Vec2 position = ToUiPosition(input.position);
    switch (input.kind) {
        case PointerInput::Kind::Down:
            Down(input.pointerId, position);
            break;
        case PointerInput::Kind::Move:
            Move(input.pointerId, position);
            break;
        case PointerInput::Kind::Up:
            Up(input.pointerId, position, true);
            break;
    }
}

GameObject* EventSystem::Raycast(Vec2 uiPosition) const {
    // The engine's enabled canvases, not a walk of the whole scene: the pointer is cast every frame it moves.
    const std::span<Canvas* const> enabled = Canvas::Enabled(engine_);
    canvases_.assign(enabled.begin(), enabled.end());
    std::erase_if(canvases_, [](const Canvas* c) { return !c->IsActiveAndEnabled(); });
    // Stable, in place: std::stable_sort takes a buffer from the heap, and there are a few canvases.
    const auto before = [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); };
    for (auto it = canvases_.begin(); it != canvases_.end(); ++it)
        std::rotate(std::upper_bound(canvases_.begin(), it, *it, before), it, it + 1);
    GameObject* hit = nullptr;
    for (const Canvas* canvas : canvases_) FindTopmost(canvas->Object(), *canvas, uiPosition, hit);
    return hit;
}

bool EventSystem::IsPressed(int pointerId) const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [&](const Pointer& p) { return p.id == pointerId && p.pressed; });
}

void EventSystem::CancelAll() {
    // Goes by index, because a handler called from Up may dispatch input of a new pointer and make
    // the vector reallocate.
    for (std::size_t i = 0; i < pointers_.size(); ++i) {
        if (pointers_[i].pressed) Up(pointers_[i].id, pointers_[i].last, false);
    }
}

// Creates the record on first sight of an id. The reference is good only until another pointer is
// added, so it must not be used after a handler has run.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_) {
        if (p.id == id) return p;
    }
    Pointer& added = pointers_.emplace_back();
    added.id = id;
    return added;
}

EventSystem::Press EventSystem::FindReceivers(GameObject* hit) {
    Press found;
    if (!hit) return found;
    chain_.clear();
    for (const Transform* t = &hit->GetTransform(); t; t = t->Parent()) chain_.push_back(&t->Object());
    // How far up the chain each kind's receiver is; a nearer object wins, then the earlier component.
    std::size_t down = 0, up = 0, click = 0, beginDrag = 0, drag = 0, endDrag = 0;
    for (PointerReceiver* receiver : engine_.Registry<PointerReceiver>().Items()) {
        Component& owner = receiver->Owner();
        const auto at = std::find(chain_.begin(), chain_.end(), &owner.Object());
        if (at == chain_.end() || !Receives(owner)) continue;
        const std::size_t depth = static_cast<std::size_t>(at - chain_.begin());
        const PointerReceiver::Handlers& h = receiver->Of();
        Offer(found.down, down, h.down, owner, depth);
        Offer(found.up, up, h.up, owner, depth);
        Offer(found.click, click, h.click, owner, depth);
        Offer(found.beginDrag, beginDrag, h.beginDrag, owner, depth);
        Offer(found.drag, drag, h.drag, owner, depth);
        Offer(found.endDrag, endDrag, h.endDrag, owner, depth);
    }
    return found;
}

// Handlers may dispatch input themselves, so pointer state is settled before any handler runs and
// read only from copies afterwards.

void EventSystem::Down(int id, Vec2 position) {
    if (PointerFor(id).pressed) Up(id, PointerFor(id).last, false);  // its release was lost
    Pointer& p = PointerFor(id);
    const PointerEventData data{id, position, SurfaceDelta(p.seen ? position - p.last : Vec2(0.0f)),
                                position};
    p.press = FindReceivers(Raycast(position));
    p.press.position = position;
    p.pressed = true;
    p.seen = true;
    p.last = position;
    Send(p.press.down, [&](auto& h) { h.OnPointerDown(data); });
}

void EventSystem::Move(int id, Vec2 position) {
    Pointer& p = PointerFor(id);
    const Vec2 delta = p.seen ? position - p.last : Vec2(0.0f);
    p.seen = true;
    p.last = position;
    if (!p.pressed || delta == Vec2(0.0f)) return;
    const bool begins = !p.press.dragging;
    p.press.dragging = true;
    const Press press = p.press;
    const PointerEventData data{id, position, SurfaceDelta(delta), press.position};
    if (begins) Send(press.beginDrag, [&](auto& h) { h.OnBeginDrag(data); });
    Send(press.drag, [&](auto& h) { h.OnDrag(data); });
}

void EventSystem::Up(int id, Vec2 position, bool mayClick) {
    Pointer& p = PointerFor(id);
    const Vec2 delta = p.seen ? position - p.last : Vec2(0.0f);
    p.seen = true;
    p.last = position;
    if (!p.pressed) return;
    p.pressed = false;
    const Press press = p.press;
    p.press = Press{};
    const PointerEventData data{id, position, SurfaceDelta(delta), press.position};
    Send(press.up, [&](auto& h) { h.OnPointerUp(data); });
    if (mayClick && press.click.owner.Alive() &&
        FindReceivers(Raycast(position)).click.owner == press.click.owner)
        Send(press.click, [&](auto& h) { h.OnPointerClick(data); });
    if (press.dragging) Send(press.endDrag, [&](auto& h) { h.OnEndDrag(data); });
}

}  // namespace host
