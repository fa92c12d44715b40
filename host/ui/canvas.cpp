#include "host/ui/canvas.h"

#include <algorithm>
#include <vector>

#include "host/core/screen.h"

namespace host {
namespace {

std::vector<Canvas*>& List() {
    static std::vector<Canvas*> list;
    return list;
}

}  // namespace

Canvas::~Canvas() {
    if (registryIndex_ >= 0) Canvas::OnDisable();
}

std::span<Canvas* const> Canvas::Enabled() {
    return List();
}

void Canvas::OnEnable() {
    if (registryIndex_ >= 0) return;
    registryIndex_ = static_cast<int>(List().size());
    List().push_back(this);
}

void Canvas::OnDisable() {
    if (registryIndex_ < 0) return;
    auto& list = List();
    Canvas* last = list.back();
    list[static_cast<std::size_t>(registryIndex_)] = last;
    last->registryIndex_ = registryIndex_;
    list.pop_back();
    registryIndex_ = -1;
}

float Canvas::ScaleFactor() const {
    return std::min(static_cast<float>(Screen::Width()) / ReferenceWidth,
                    static_cast<float>(Screen::Height()) / ReferenceHeight);
}

Vec2 Canvas::Size() const {
    return Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / ScaleFactor();
}

void Canvas::Describe(Fields<Canvas>& f) {
    f.Optional("sortOrder", &Canvas::sortOrder_);
}

}  // namespace host
