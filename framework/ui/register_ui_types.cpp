/*
 * Ties the UI component classes to their names in the host's component registry.
 */
#include "framework/ui/register_ui_types.h"

#include "framework/ui/base_button.h"
#include "framework/ui/base_button_color.h"
#include "framework/ui/base_button_image.h"
#include "framework/ui/base_button_scale.h"
#include "framework/ui/base_text.h"
#include "framework/ui/canvas_element.h"
#include "framework/ui/canvas_manager.h"
#include "host/core/registry.h"

namespace Tessel::UI {

void RegisterUiTypes() {
    using host::ComponentRegistry;
    // The strings stand apart from the C++ names, so renaming a class leaves its registered name
    // unchanged. Each class declares a Describe for its own type, so that a derived button does
    // not fall back on the inherited one.
    ComponentRegistry::Register<CanvasElement>("CanvasElement");
    ComponentRegistry::Register<CanvasManager>("CanvasManager");
    ComponentRegistry::Register<BaseButton>("BaseButton");
    ComponentRegistry::Register<BaseButtonColor>("BaseButtonColor");
    ComponentRegistry::Register<BaseButtonImage>("BaseButtonImage");
    ComponentRegistry::Register<BaseButtonScale>("BaseButtonScale");
    ComponentRegistry::Register<BaseText>("BaseText");
}

}  // namespace Tessel::UI
