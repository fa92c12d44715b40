// A readable view of the active user interface: every active UI object with a unique path and its
// rectangle in pixels of the 540×960 reference surface. Used by the command line's UI dump and by
// input scripts that click buttons by name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/rect.h"

namespace host {

class Engine;
class GameObject;

struct UiNode {
    GameObject* object = nullptr;
    // Names from the canvas down joined by "/", a name that several siblings share followed by "[k]"
    // (k counts those siblings from 0).
    std::string path;
    Rect rect;                 // surface pixels, origin top-left, y down
    bool hitTestable = false;  // a graphic on it takes presses
    std::optional<std::string> text;
    std::optional<float> fillAmount;
    std::optional<float> alpha;
};

class UiInspector {
  public:
    // Every active object with a rectangle inside a canvas, in hierarchy order, canvases included.
    static std::vector<UiNode> ActiveNodes(const Engine& engine);
    // The active, hit-testable node with this path, else the first one with this name; none when neither.
    static std::optional<UiNode> FindClickable(const Engine& engine, std::string_view nameOrPath);
    // Screen pixels (origin bottom-left, y up) to surface pixels (origin top-left, y down).
    static Rect ToSurface(const Rect& screenRect);
};

}  // namespace host
