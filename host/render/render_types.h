// Registers the render module's authored kinds: the "Material" asset and the "MeshRenderer",
// "Camera" and "DirectionalLight" components. Call once before loading scenes or templates.
#pragma once

namespace host {

void RegisterRenderTypes();

}  // namespace host
