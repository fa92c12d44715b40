// Draws a mesh with shared materials (one per submesh) at its object's transform. Enabled renderers
// on active objects join their engine's renderer registry; disabled ones leave it.
//
// Authored: {"type": "MeshRenderer", "mesh": "cube", "materials": ["materials/obstacle.json"],
//            "color": [1, 0.5, 0.2, 1], "enabled": true}   ("color" and "enabled" optional)
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.h"
#include "host/core/engine_registry.h"
#include "host/core/fields_fwd.h"
#include "host/core/handle.h"
#include "host/core/math.h"
#include "host/render/material.h"
#include "host/render/mesh.h"

namespace host {

class MeshRenderer : public Component {
  public:
    const Mesh* GetMesh() const { return mesh_.Get(); }
    void SetMesh(const Mesh* mesh) { mesh_ = mesh; }
    // A built-in mesh by name (meshes.h); false and unchanged when there is none of that name.
    bool SetMesh(std::string_view builtInName);

    // Material i draws submesh i; a submesh without a material is not drawn.
    Material* GetSharedMaterial(int index = 0) const;
    void SetSharedMaterial(Material* material) { SetSharedMaterial(0, material); }
    void SetSharedMaterial(int index, Material* material);
    std::vector<Material*> GetSharedMaterials() const;
    void SetSharedMaterials(std::span<Material* const> materials);
    int MaterialCount() const { return static_cast<int>(materials_.size()); }

    // Tint of this renderer alone, multiplied into its materials' colour.
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    // The renderer's switch (the component's enabled flag).
    bool RendererEnabled() const { return Enabled(); }
    void SetRendererEnabled(bool enabled) { SetEnabled(enabled); }
    // Whether the renderer takes part in the next frame.
    bool Visible() const { return entry_.Joined(); }

    static void Describe(Fields<MeshRenderer>& fields);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    Handle<const Mesh> mesh_;
    RecycledVector<Handle<Material>> materials_;
    Color color_{1.0f};
    RegistryEntry<MeshRenderer> entry_;  // leaves on destruction too

    // Authored values, applied once after reading.
    std::string authoredMesh_;
    RecycledVector<Material*> authoredMaterials_;
    bool authoredEnabled_ = true;
};

}  // namespace host
