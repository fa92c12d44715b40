/*
 * Stores a material's shader properties and loads them from JSON. Reading fills the authored
 * lists, then ApplyAuthored checks the shader files and moves those values through the ordinary
 * setters into one property list keyed by interned id. The overloads taking a name convert it to
 * an id and share the same lookup. Material references in other assets go through Materials::Load,
 * so equal paths reach the cached object.
 */
#include "host/render/material.h"

#include <algorithm>
#include <filesystem>

#include "host/core/json.h"
#include "host/core/resources.h"
#include "host/render/gl_program.h"

namespace host {
namespace {

// The first serial is 1, and numbers follow the order of construction.
std::uint32_t NextSerial() {
    static std::uint32_t next = 0;
    return ++next;
}

bool ShaderExists(const std::string& name) {
    const auto dir = Resources::Root() / "shaders";
    // The error_code overload turns a file system error into false, so the caller reports a
    // missing shader instead of an exception escaping.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / (name + ".vert"), ec) &&
           std::filesystem::is_regular_file(dir / (name + ".frag"), ec);
}

}  // namespace

void FieldReader<AuthoredColor>::Read(AuthoredColor& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail("expected [r, g, b] or [r, g, b, a]");
    // Starting from ones leaves alpha at 1 when only three numbers are given: [0.9, 0.9, 0.95]
    // becomes (0.9, 0.9, 0.95, 1).
    Color c(1.0f);
    for (std::size_t i = 0; i < j.size(); ++i) {
        c[static_cast<glm::length_t>(i)] = ReadFloat(j[i], ctx, "expected [r, g, b] or [r, g, b, a]");
    }
    out.value = c;
}

Material::Material(std::string shader) : shader_(std::move(shader)), serial_(NextSerial()) {}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : properties_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// Keeps at most one entry per id: an existing entry changes kind in place, and a new one is
// appended. The setters therefore write both value and texture, so nothing of the former kind
// lingers. The reference lasts only until the next append, which may move the vector's storage.
Material::Property& Material::Slot(int id, PropertyKind kind) {
    for (Property& p : properties_) {
        if (p.id == id) {
            p.kind = kind;
            return p;
        }
    }
    properties_.push_back(Property{id, kind, Vec4(0.0f), {}});
    return properties_.back();
}

void Material::SetFloat(int id, float value) {
    Property& p = Slot(id, PropertyKind::Float);
    p.value = Vec4(value, 0.0f, 0.0f, 0.0f);
    p.texture = nullptr;
}

void Material::SetVector(int id, Vec4 value) {
    Property& p = Slot(id, PropertyKind::Vector);
    p.value = value;
    p.texture = nullptr;
}

// A null texture still leaves an entry, so HasProperty then answers true while GetTexture returns
// null.
void Material::SetTexture(int id, Texture* texture) {
    Property& p = Slot(id, PropertyKind::Texture);
    p.value = Vec4(0.0f);
    p.texture = texture;
}

float Material::GetFloat(int id, float fallback) const {
    const Property* p = Find(id);
    // The kind must match as well: a property last set as a vector reads as the fallback here, not
    // as its x component.
    return p && p->kind == PropertyKind::Float ? p->value.x : fallback;
}

Vec4 Material::GetVector(int id, Vec4 fallback) const {
    const Property* p = Find(id);
    return p && p->kind == PropertyKind::Vector ? p->value : fallback;
}

Texture* Material::GetTexture(int id) const {
    const Property* p = Find(id);
    return p && p->kind == PropertyKind::Texture ? p->texture.Get() : nullptr;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    return GetFloat(ShaderProperty::ToId(name), fallback);
}

Vec4 Material::GetVector(std::string_view name, Vec4 fallback) const {
    return GetVector(ShaderProperty::ToId(name), fallback);
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    return GetVector(ShaderProperty::ToId(name), fallback);
}

Texture* Material::GetTexture(std::string_view name) const {
    return GetTexture(ShaderProperty::ToId(name));
}

bool Material::HasProperty(std::string_view name) const {
    return HasProperty(ShaderProperty::ToId(name));
}

void Material::ApplyAuthored(LoadContext& ctx) {
    if (!ShaderExists(shader_)) {
        FieldScope scope(ctx, "shader");
        ctx.Fail("no shader \"" + shader_ + "\" (expected shaders/" + shader_ + ".vert and .frag)");
    }
    // Its sources are put together here already (headless runs too), so that a missing include stops
    // start-up rather than the first frame drawn with the material.
    for (const char* stage : {".vert", ".frag"}) {
        // A fresh string for each stage keeps the check tied to that stage's read; shader "road"
        // is tried as road.vert, then road.frag.
        std::string error;
        ReadShaderSource(Resources::Root() / "shaders", shader_ + stage, false, error);
        if (!error.empty()) {
            FieldScope scope(ctx, "shader");
            ctx.Fail(error);
        }
    }
    // The order settles a name that appears in several groups, since the later setter replaces the
    // earlier entry. With "_Color" under both vectors and colors, the colors value remains.
    for (const auto& [name, v] : authoredFloats_.entries) SetFloat(name, v);
    for (const auto& [name, v] : authoredVectors_.entries) SetVector(name, v);
    for (const auto& [name, v] : authoredColors_.entries) SetColor(name, v.value);
    for (const auto& [name, v] : authoredTextures_.entries) SetTexture(name, v);
    authoredFloats_.entries.clear();
    authoredVectors_.entries.clear();
    authoredColors_.entries.clear();
    authoredTextures_.entries.clear();
}

// Only the shader is mandatory; a file without renderQueue keeps the opaque queue, 2000. The check
// runs last because it needs the authored lists filled.
void Material::Describe(Fields<Material>& f) {
    f.Add("shader", &Material::shader_)
        .Optional("renderQueue", &Material::renderQueue_)
        .Optional("floats", &Material::authoredFloats_)
        .Optional("vectors", &Material::authoredVectors_)
        .Optional("colors", &Material::authoredColors_)
        .Optional("textures", &Material::authoredTextures_)
        .Check([](Material& m, LoadContext& ctx) { m.ApplyAuthored(ctx); });
}

Material& Materials::Load(std::string_view relativePath) {
    // Registering on demand means the loader knows the "Material" asset type before the first file
    // is read, and the lookup avoids registering it twice.
    if (!AssetRegistry::Find("Material")) AssetRegistry::Register<Material>("Material");
    // The cache owns the material as a mutable object; shared materials are meant to be changed.
    return const_cast<Material&>(Resources::Load<Material>(relativePath));
}

void FieldReader<Material*>::Read(Material*& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a material path");
    try {
        out = &Materials::Load(j.get_ref<const std::string&>());
    } catch (const AssetError& e) {
        // Reporting the nested error through this context ties a broken material file to the asset
        // that refers to it.
        ctx.Fail(std::string("material: ") + e.what());
    }
}

}  // namespace host
