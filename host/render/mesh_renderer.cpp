/*
 * Holds what one renderer draws, namely a mesh, a material list and a tint, and keeps its entry in
 * the engine's renderer registry in step with the component's enabled state. Authored values pass
 * through staging fields, and the final check applies them with the same setters that game code
 * uses.
 */
#include "host/render/mesh_renderer.h"

#include "host/core/engine.h"
#include "host/core/fields.h"
#include "host/render/meshes.h"

namespace host {

bool MeshRenderer::SetMesh(std::string_view builtInName) {
    const Mesh* mesh = Meshes::Get(builtInName);
    if (!mesh) return false;
    mesh_ = mesh;
    return true;
}

Material* MeshRenderer::GetSharedMaterial(int index) const {
    if (index < 0 || index >= MaterialCount()) return nullptr;
    return materials_[static_cast<std::size_t>(index)].Get();
}

void MeshRenderer::SetSharedMaterial(int index, Material* material) {
    if (index < 0) return;
    // Setting index 2 on an empty list grows it to three slots, with 0 and 1 left without a
    // material.
    if (index >= MaterialCount()) materials_.resize(static_cast<std::size_t>(index) + 1);
    materials_[static_cast<std::size_t>(index)] = material;
}

std::vector<Material*> MeshRenderer::GetSharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(materials_.size());
    // Empty slots stay in the result as null, so positions still match submesh indices.
    for (const auto& m : materials_) out.push_back(m.Get());
    return out;
}

void MeshRenderer::SetSharedMaterials(std::span<Material* const> materials) {
    materials_.assign(materials.begin(), materials.end());
}

void MeshRenderer::OnEnable() {
    entry_.Join(Object().GetEngine().Registry<MeshRenderer>(), *this);
}

void MeshRenderer::OnDisable() {
    entry_.Leave();
}

void MeshRenderer::Describe(Fields<MeshRenderer>& f) {
    f.Add("mesh", &MeshRenderer::authoredMesh_)
        .Optional("materials", &MeshRenderer::authoredMaterials_)
        .Optional("color", &MeshRenderer::color_)
        .Optional("enabled", &MeshRenderer::authoredEnabled_)
        .Check([](MeshRenderer& r, LoadContext& ctx) {
            // The mesh name is resolved only here, which lets an unknown name be reported against
            // the "mesh" field.
            if (!r.SetMesh(r.authoredMesh_)) {
                FieldScope scope(ctx, "mesh");
                ctx.Fail("no built-in mesh named \"" + r.authoredMesh_ + "\"");
            }
            r.SetSharedMaterials(r.authoredMaterials_);
            r.SetEnabled(r.authoredEnabled_);
        });
}

}  // namespace host
