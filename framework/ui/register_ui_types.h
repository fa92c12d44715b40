// Registers the framework's screens, buttons and texts with the host's component registry.
#pragma once

namespace Tessel::UI {

// Type names: "CanvasElement", "CanvasManager", "BaseButton", "BaseButtonColor", "BaseButtonImage",
// "BaseButtonScale", "BaseText". Registering twice is harmless.
void RegisterUiTypes();

}  // namespace Tessel::UI
