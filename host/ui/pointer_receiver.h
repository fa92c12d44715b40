// A component's interest in pointer notifications: the handler interfaces it implements, told once to
// its engine's event system while it runs, so that a press finds its receivers without searching
// components. A handler holds one, joins in OnEnable and leaves in OnDisable; it also leaves when the
// handler is destroyed.
#pragma once

#include <type_traits>

#include "host/core/engine_registry.h"
#include "host/ui/pointer_handlers.h"

namespace host {

class Component;

class PointerReceiver {
  public:
    // The handlers of one component, null for the kinds it does not implement.
    struct Handlers {
        IPointerDownHandler* down = nullptr;
        IPointerUpHandler* up = nullptr;
        IPointerClickHandler* click = nullptr;
        IBeginDragHandler* beginDrag = nullptr;
        IDragHandler* drag = nullptr;
        IEndDragHandler* endDrag = nullptr;
    };

    PointerReceiver() = default;
    PointerReceiver(const PointerReceiver&) = delete;
    PointerReceiver& operator=(const PointerReceiver&) = delete;

    // Joins with every handler interface that `component`'s class implements; nothing happens when
    // already joined.
    template <typename C>
    void Join(C& component) {
        static_assert(std::is_base_of_v<Component, C>, "a pointer receiver belongs to a component");
        Handlers h;
        if constexpr (std::is_base_of_v<IPointerDownHandler, C>) h.down = &component;
        if constexpr (std::is_base_of_v<IPointerUpHandler, C>) h.up = &component;
        if constexpr (std::is_base_of_v<IPointerClickHandler, C>) h.click = &component;
        if constexpr (std::is_base_of_v<IBeginDragHandler, C>) h.beginDrag = &component;
        if constexpr (std::is_base_of_v<IDragHandler, C>) h.drag = &component;
        if constexpr (std::is_base_of_v<IEndDragHandler, C>) h.endDrag = &component;
        static_assert(std::is_base_of_v<IPointerDownHandler, C> || std::is_base_of_v<IPointerUpHandler, C> ||
                          std::is_base_of_v<IPointerClickHandler, C> ||
                          std::is_base_of_v<IBeginDragHandler, C> || std::is_base_of_v<IDragHandler, C> ||
                          std::is_base_of_v<IEndDragHandler, C>,
                      "a pointer receiver's component implements at least one handler interface");
        JoinAs(component, h);
    }
    void Leave() { entry_.Leave(); }

    Component& Owner() const { return *owner_; }
    const Handlers& Of() const { return handlers_; }

  private:
    void JoinAs(Component& owner, const Handlers& handlers);

    Component* owner_ = nullptr;
    Handlers handlers_;
    RegistryEntry<PointerReceiver> entry_;
};

}  // namespace host
