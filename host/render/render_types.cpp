/*
 * Ties the names used in authored data to C++ types: materials go into the asset registry, while
 * mesh renderers, cameras, directional lights and blob shadows go into the component registry.
 */
#include "host/render/render_types.h"

#include "host/core/registry.h"
#include "host/render/blob_shadow.h"
#include "host/render/camera.h"
#include "host/render/directional_light.h"
#include "host/render/material.h"
#include "host/render/mesh_renderer.h"

namespace host {

void RegisterRenderTypes() {
    AssetRegistry::Register<Material>("Material");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<DirectionalLight>("DirectionalLight");
    ComponentRegistry::Register<BlobShadow>("BlobShadow");
}

}  // namespace host
