// A shared material: a shader name and named shader properties (float, four-float vector, texture)
// addressed by interned ids. Every renderer that names the same material file draws with the same
// object, so a value set once shows everywhere.
//
// Authored as assets/materials/*.json:
//   {"assetType": "Material", "shader": "road", "renderQueue": 2000,
//    "floats": {"_HoleRadius": 1.5}, "vectors": {"_HolePosition": [0, 0, 0, 0]},
//    "colors": {"_Color": [0.9, 0.9, 0.95, 1]}, "textures": {"_MainTex": "textures/road.png"}}
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/data_asset.h"
#include "host/core/fields_fwd.h"
#include "host/core/handle.h"
#include "host/core/math.h"
#include "host/render/shader_property.h"
#include "host/render/texture.h"

namespace host {

// An authored JSON object of property name → value.
template <typename V>
struct NamedValues {
    std::vector<std::pair<std::string, V>> entries;
};

template <typename V>
struct FieldReader<NamedValues<V>> {
    static void Read(NamedValues<V>& out, const Json& j, LoadContext& ctx) {
        out.entries.clear();
        ReadEachMember(j, ctx, "expected an object of property names",
                       [&out, &ctx](const std::string& key, const Json& value) {
                           V v{};
                           ReadValue(v, value, ctx);
                           out.entries.emplace_back(key, v);
                       });
    }
};

// A colour authored as [r, g, b] (opaque) or [r, g, b, a].
struct AuthoredColor {
    Color value{1.0f};
};
template <>
struct FieldReader<AuthoredColor> {
    static void Read(AuthoredColor& out, const Json& j, LoadContext& ctx);
};

class Material : public DataAsset, public Trackable {
  public:
    static constexpr int BackgroundQueue = 1000;
    static constexpr int OpaqueQueue = 2000;
    static constexpr int TransparentQueue = 3000;  // and above: blended, no depth writes

    Material() : Material("lit") {}
    explicit Material(std::string shader);

    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader) { shader_ = std::move(shader); }
    int RenderQueue() const { return renderQueue_; }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool Transparent() const { return renderQueue_ >= TransparentQueue; }
    // Unique for the life of the process; orders batches deterministically.
    std::uint32_t Serial() const { return serial_; }

    void SetFloat(int id, float value);
    void SetVector(int id, Vec4 value);
    void SetColor(int id, Color value) { SetVector(id, value); }
    void SetTexture(int id, Texture* texture);
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderProperty::ToId(name), value); }
    void SetVector(std::string_view name, Vec4 value) { SetVector(ShaderProperty::ToId(name), value); }
    void SetColor(std::string_view name, Color value) { SetVector(ShaderProperty::ToId(name), value); }
    void SetTexture(std::string_view name, Texture* texture) {
        SetTexture(ShaderProperty::ToId(name), texture);
    }

    // Missing properties read as the given default (floats 0, vectors and colours opaque white,
    // textures none: the shader then samples white).
    float GetFloat(int id, float fallback = 0.0f) const;
    Vec4 GetVector(int id, Vec4 fallback = Vec4(1.0f)) const;
    Color GetColor(int id, Color fallback = Color(1.0f)) const { return GetVector(id, fallback); }
    // Null when unset or when the texture no longer exists.
    Texture* GetTexture(int id) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    Vec4 GetVector(std::string_view name, Vec4 fallback = Vec4(1.0f)) const;
    Color GetColor(std::string_view name, Color fallback = Color(1.0f)) const;
    Texture* GetTexture(std::string_view name) const;

    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const;

    enum class PropertyKind { Float, Vector, Texture };
    struct Property {
        int id;
        PropertyKind kind;
        Vec4 value{0.0f};  // a float lives in value.x
        Handle<Texture> texture;
    };
    const std::vector<Property>& Properties() const { return properties_; }

    static void Describe(Fields<Material>& fields);

  private:
    const Property* Find(int id) const;
    Property& Slot(int id, PropertyKind kind);
    void ApplyAuthored(LoadContext& ctx);

    std::string shader_;
    int renderQueue_ = OpaqueQueue;
    std::uint32_t serial_;
    std::vector<Property> properties_;
    // What the file said; applied once after reading.
    NamedValues<float> authoredFloats_;
    NamedValues<Vec4> authoredVectors_;
    NamedValues<AuthoredColor> authoredColors_;
    NamedValues<Texture*> authoredTextures_;
};

// Materials under the asset folder, shared by path.
class Materials {
  public:
    // The one shared material of a file; throws AssetError naming the file and field when malformed.
    static Material& Load(std::string_view relativePath);
};

// An authored material reference: "materials/road.json".
template <>
struct FieldReader<Material*> {
    static void Read(Material*& out, const Json& j, LoadContext& ctx);
};

}  // namespace host
