// Puts every component and data-asset kind that scene and template files may name into the registries.
#pragma once

namespace Quarro {

void RegisterAllTypes();

}  // namespace Quarro
