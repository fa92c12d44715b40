// Root of a UI tree: covers the whole screen and scales the 1080×1920 reference layout to it.
#pragma once

#include <span>

#include "host/core/component.h"
#include "host/core/engine_registry.h"
#include "host/core/fields_fwd.h"
#include "host/core/math.h"

namespace host {

class Engine;

class Canvas : public Component {
  public:
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;

    // Screen pixels per canvas unit: min(width / 1080, height / 1920), so the whole reference area
    // always fits on the screen; the longer side of a differently shaped screen gets extra room.
    float ScaleFactor() const;
    // The canvas's extent in canvas units (the screen size divided by the scale factor).
    Vec2 Size() const;

    // Canvases draw in ascending sort order (ties in hierarchy order); a higher one is on top.
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    static void Describe(Fields<Canvas>& f);

    // Every enabled canvas on an active object of `engine`, in the order they were enabled.
    static std::span<Canvas* const> Enabled(Engine& engine);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int sortOrder_ = 0;
    RegistryEntry<Canvas> entry_;  // leaves on destruction too
};

}  // namespace host
