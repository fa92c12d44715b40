/*
 * Enters the UI component types into the component registry, each under a fixed string name.
 */
#include "host/ui/register_ui.h"

#include "host/core/registry.h"
#include "host/ui/canvas.h"
#include "host/ui/dropdown.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/rich_text.h"
#include "host/ui/text.h"
#include "host/ui/toggle.h"

namespace host {

// A new UI component needs its own line here to be registered by this call; Graphic, being only a
// shared base, has none.
void RegisterUiComponents() {
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<RichText>("RichText");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<Dropdown>("Dropdown");
}

}  // namespace host
