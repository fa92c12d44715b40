/*
 * Turns the live UI into a flat list of nodes and finds a pressable one by path or name.
 * ActiveNodes starts a depth-first walk at each outermost canvas, and a visited object is
 * described from its rectangle and its enabled graphics. FindClickable searches a fresh list on
 * each call, so nothing is cached between calls.
 */
#include "host/ui/ui_inspector.h"

#include <unordered_map>

#include "host/core/engine.h"
#include "host/core/screen.h"
#include "host/ui/canvas.h"
#include "host/ui/graphic.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/text_graphic.h"

namespace host {
namespace {

// Disabled graphics contribute nothing. One enabled raycast target is enough to make the node
// hit-testable, while alpha, text and fill amount come from the first enabled graphic that has
// them.
UiNode Describe(GameObject& object, std::string path) {
    UiNode node;
    node.object = &object;
    node.path = std::move(path);
    if (const auto* rect = object.GetComponent<RectTransform>())
        node.rect = UiInspector::ToSurface(rect->ScreenRect());
    else if (object.GetComponent<Canvas>())  // a canvas covers the screen
        node.rect = Rect{0.0f, 0.0f, static_cast<float>(Screen::DefaultWidth),
                         static_cast<float>(Screen::DefaultHeight)};
    for (const Graphic* g : object.GetComponents<Graphic>()) {
        if (!g->Enabled()) continue;
        node.hitTestable = node.hitTestable || g->RaycastTarget();
        if (!node.alpha) node.alpha = g->Alpha();
        if (const auto* text = dynamic_cast<const TextGraphic*>(g); text && !node.text)
            node.text = text->GetText();
        if (const auto* image = dynamic_cast<const Image*>(g); image && !node.fillAmount)
            node.fillAmount = image->FillAmount();
    }
    return node;
}

// An inactive object drops its whole subtree but still counts towards its siblings' indices, so
// hiding one renumbers none: children Item, Title, Item give Item[0], Title and Item[1].
void Walk(GameObject& object, const std::string& path, std::vector<UiNode>& out) {
    if (!object.ActiveInHierarchy()) return;
    out.push_back(Describe(object, path));
    const auto& children = object.GetTransform().Children();
    std::unordered_map<std::string_view, int> shared, seen;
    for (const Transform* child : children) ++shared[child->Object().Name()];
    for (const Transform* child : children) {
        GameObject& o = child->Object();
        std::string childPath = path;
        childPath.append(1, '/').append(o.Name());
        const int k = seen[o.Name()]++;
        if (shared[o.Name()] > 1) childPath.append(1, '[').append(std::to_string(k)).append(1, ']');
        Walk(o, childPath, out);
    }
}

}  // namespace

// On a 1080×1920 screen, {100, 200, 300, 80} has its top at 1920 - 280 = 1640 and becomes {50,
// 820, 150, 40}.
Rect UiInspector::ToSurface(const Rect& r) {
    const float sx = static_cast<float>(Screen::DefaultWidth) / static_cast<float>(Screen::Width());
    const float sy = static_cast<float>(Screen::DefaultHeight) / static_cast<float>(Screen::Height());
    const float top = static_cast<float>(Screen::Height()) - (r.y + r.height);
    return Rect{r.x * sx, top * sy, r.width * sx, r.height * sy};
}

std::vector<UiNode> UiInspector::ActiveNodes(const Engine& engine) {
    std::vector<UiNode> out;
    // Outermost canvases only: a nested canvas is walked as part of its parent's tree.
    for (Canvas* canvas : engine.FindComponents<Canvas>()) {
        const Transform* parent = canvas->Object().GetTransform().Parent();
        bool nested = false;
        // Climbs until an ancestor with a Canvas turns up; walking a nested canvas as well would
        // list its objects twice.
        for (; parent && !nested; parent = parent->Parent()) nested = parent->Object().GetComponent<Canvas>();
        if (!nested) Walk(canvas->Object(), canvas->Object().Name(), out);
    }
    return out;
}

std::optional<UiNode> UiInspector::FindClickable(const Engine& engine, std::string_view nameOrPath) {
    std::optional<UiNode> byName;
    for (UiNode& node : ActiveNodes(engine)) {
        if (!node.hitTestable) continue;
        // A path match wins at once, even over an earlier name match, which is only the fallback.
        if (node.path == nameOrPath) return std::move(node);
        if (!byName && node.object->Name() == nameOrPath) byName = std::move(node);
    }
    return byName;
}

}  // namespace host
