// The screen registry on the user-interface root: finds every screen below it when it is created,
// lets each subscribe once and leaves them all hidden; lets each unsubscribe when it is destroyed.
#pragma once

#include <vector>

#include "framework/core/base.h"
#include "framework/ui/canvas_element.h"
#include "host/core/fields_fwd.h"
#include "host/core/handle.h"

namespace Tessel::UI {

class CanvasManager : public Core::Base {
  public:
    static void Describe(host::Fields<CanvasManager>&) {}

  protected:
    // Collects the screens, then for each: activate, Subscribe, deactivate.
    void Awake() override;
    // Unsubscribe for each screen still there, in order. (Screens below this object are destroyed
    // first and unsubscribe themselves then.)
    void OnDestroy() override;

    // Every screen on this object and its descendants, inactive ones included, in hierarchy order.
    std::vector<host::Handle<CanvasElement>> canvasElements;
};

}  // namespace Tessel::UI
