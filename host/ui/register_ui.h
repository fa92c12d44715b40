// Registers the UI components with the component registry, under their class names.
#pragma once

namespace host {

// "Canvas", "RectTransform", "Image", "Text", "RichText", "Toggle", "Dropdown". Safe to call again.
void RegisterUiComponents();

}  // namespace host
