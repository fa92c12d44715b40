/*
 * Checks materials from the property table up to the files that describe them. Property names
 * become integer ids, a material stores typed values under those ids, and Materials::Load fills
 * one from JSON and hands the same object to whoever names the same file. The file tests write
 * their input into the throw-away asset folder, then load it directly or through a template
 * holding a MeshRenderer. Bad input has to end in an AssetError that says which file and which
 * field is at fault.
 */
#include "host/render/material.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "asset_dir_fixture.h"
#include "host/core/engine.h"
#include "host/render/mesh_renderer.h"

namespace {

using host::Color;
using host::Material;
using host::Materials;
using host::ShaderProperty;
using host::Vec4;

TEST(ShaderPropertyTest, InternsEachNameOnce) {
    const int hole = ShaderProperty::ToId("_HolePosition");
    EXPECT_GT(hole, 0);
    EXPECT_EQ(ShaderProperty::ToId("_HolePosition"), hole);
    // The name is put together at run time, so it sits at another address than the literal; the
    // same id shows that names are matched by their text.
    EXPECT_EQ(ShaderProperty::ToId(std::string("_Hole") + "Position"), hole);
    EXPECT_NE(ShaderProperty::ToId("_HoleRadius"), hole);
    EXPECT_EQ(ShaderProperty::NameOf(hole), "_HolePosition");
    EXPECT_EQ(ShaderProperty::NameOf(0), "");
    // An id far beyond those handed out gives an empty name like id 0 does, and must not read past
    // the table.
    EXPECT_EQ(ShaderProperty::NameOf(1 << 30), "");
}

TEST(MaterialTest, PropertiesReadBackByIdOrNameWithDefaultsWhenUnset) {
    Material m("road");
    const int radius = ShaderProperty::ToId("_HoleRadius");
    m.SetFloat(radius, 1.5f);
    m.SetVector("_HolePosition", Vec4(1, 0, 4, 0));
    m.SetColor("_Color", Color(0.2f, 0.3f, 0.4f, 1.0f));

    // Values set by id are read by name and the other way round, since both lead to the same
    // entry.
    EXPECT_FLOAT_EQ(m.GetFloat("_HoleRadius"), 1.5f);
    EXPECT_EQ(m.GetVector(ShaderProperty::ToId("_HolePosition")), Vec4(1, 0, 4, 0));
    EXPECT_EQ(m.GetColor("_Color"), Color(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_TRUE(m.HasProperty(radius));
    EXPECT_FALSE(m.HasProperty("_ColorSaturation"));
    EXPECT_FLOAT_EQ(m.GetFloat("_ColorSaturation"), 0.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_ColorSaturation", 0.7f), 0.7f);
    // An unset colour reads as opaque white, while an unset float reads as zero unless the caller
    // passes a default.
    EXPECT_EQ(m.GetColor("_TopColor"), Color(1.0f));
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);

    // Setting again replaces the value instead of adding a second entry.
    m.SetFloat(radius, 2.0f);
    EXPECT_FLOAT_EQ(m.GetFloat(radius), 2.0f);
    // The three entries are _HoleRadius, _HolePosition and _Color. The reads of unset names above
    // must not have added entries of their own.
    EXPECT_EQ(m.Properties().size(), 3u);
}

TEST(MaterialTest, ReadingAPropertyAsAnotherKindGivesTheDefault) {
    Material m;
    m.SetFloat("_X", 3.0f);
    EXPECT_EQ(m.GetVector("_X", Vec4(7.0f)), Vec4(7.0f));
    m.SetVector("_X", Vec4(2.0f));  // the latest kind wins
    EXPECT_FLOAT_EQ(m.GetFloat("_X", -1.0f), -1.0f);
    EXPECT_EQ(m.GetVector("_X"), Vec4(2.0f));
}

TEST(MaterialTest, TextureReadsNullOnceTheTextureIsGone) {
    Material m;
    auto skin = std::make_unique<host::Texture>(2, 2, Color(1, 0, 0, 1));
    // The material does not own the texture. It has to notice when the owner destroys it, because
    // a plain stored pointer would be left dangling here.
    m.SetTexture("_MainTex", skin.get());
    EXPECT_EQ(m.GetTexture("_MainTex"), skin.get());
    skin.reset();
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    // The entry itself stays, so HasProperty being true is no promise that GetTexture returns a
    // texture.
    EXPECT_TRUE(m.HasProperty("_MainTex"));
}

class MaterialFileTest : public AssetDirTest {};

TEST_F(MaterialFileTest, LoadsShaderQueueAndEveryPropertyKind) {
    Write("textures/skin.png", "");  // replaced below by a real PNG
    host::Texture pixels(2, 1, Color(0, 1, 0, 1));
    ASSERT_TRUE(host::SavePng(pixels, Root() / "textures/skin.png"));
    Write("materials/rim.json", R"({"assetType": "Material", "shader": "lit", "renderQueue": 3000,
        "floats": {"_ColorSaturation": 0.25}, "vectors": {"_HolePosition": [1, 2, 3, 0]},
        "colors": {"_Color": [1, 0.5, 0], "_Tint": [0, 0, 1, 0.5]}, "textures": {"_MainTex": "textures/skin.png"}})");

    const Material& m = Materials::Load("materials/rim.json");
    EXPECT_EQ(m.Shader(), "lit");
    EXPECT_EQ(m.RenderQueue(), 3000);
    EXPECT_TRUE(m.Transparent());
    EXPECT_FLOAT_EQ(m.GetFloat("_ColorSaturation"), 0.25f);
    EXPECT_EQ(m.GetVector("_HolePosition"), Vec4(1, 2, 3, 0));
    EXPECT_EQ(m.GetColor("_Color"), Color(1, 0.5f, 0, 1));  // alpha defaults to opaque
    EXPECT_EQ(m.GetColor("_Tint"), Color(0, 0, 1, 0.5f));
    ASSERT_NE(m.GetTexture("_MainTex"), nullptr);
    // The same address, not just equal pixels: the material's texture comes from the shared
    // texture cache.
    EXPECT_EQ(m.GetTexture("_MainTex"), &host::Textures::Load("textures/skin.png"));
    EXPECT_EQ(m.GetTexture("_MainTex")->GetPixel(1, 0), Color(0, 1, 0, 1));
}

TEST_F(MaterialFileTest, RenderersNamingOneFileShareOneMaterial) {
    // This file sets no properties, so the _HoleRadius read at the end can only come from the
    // SetFloat call on the shared material.
    Write("materials/road.json", R"({"assetType": "Material", "shader": "lit"})");
    Write("prefabs/road.json", R"({"name": "Road", "components": [
        {"type": "MeshRenderer", "mesh": "road", "materials": ["materials/road.json"]}]})");
    host::Engine engine;
    auto& a = host::Resources::Instantiate(host::Resources::LoadTemplate("prefabs/road.json"));
    auto& b = host::Resources::Instantiate(host::Resources::LoadTemplate("prefabs/road.json"));
    Material* shared = a.GetComponent<host::MeshRenderer>()->GetSharedMaterial();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(b.GetComponent<host::MeshRenderer>()->GetSharedMaterial(), shared);
    // Loading directly after the renderers did gives their object too, which is how code can reach
    // a material without going through a renderer.
    EXPECT_EQ(&Materials::Load("materials/road.json"), shared);

    // A value set through one renderer's material shows on the other's.
    shared->SetFloat("_HoleRadius", 1.5f);
    EXPECT_FLOAT_EQ(b.GetComponent<host::MeshRenderer>()->GetSharedMaterial()->GetFloat("_HoleRadius"), 1.5f);
}

// One faulty material file: name becomes the test's suffix, json is the text of the file and
// messagePart is a piece the error message has to contain.
struct BadMaterialCase {
    const char* name;
    const char* json;
    const char* messagePart;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from AssetDirTest.
class BadMaterialFileTest : public MaterialFileTest, public ::testing::WithParamInterface<BadMaterialCase> {};

TEST_P(BadMaterialFileTest, NamesTheFileAndField) {
    Write("materials/bad.json", GetParam().json);
    // Caught by hand because the exception's file and message are checked, not only its type. FAIL
    // covers the case where nothing is thrown.
    try {
        Materials::Load("materials/bad.json");
        FAIL() << "expected an AssetError";
    } catch (const host::AssetError& e) {
        EXPECT_EQ(e.File(), "materials/bad.json");
        EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().messagePart));
    }
}

// Each case has a single fault, so the message can only be about that field. The names become part
// of the test names, which allow letters, digits and underscores and must not repeat.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMaterialFileTest,
    ::testing::Values(
        BadMaterialCase{"MissingShader", R"({"assetType": "Material"})", "shader: missing field"},
        BadMaterialCase{"UnknownShader", R"({"assetType": "Material", "shader": "glow"})",
                        "no shader \"glow\""},
        BadMaterialCase{"ShortColor",
                        R"({"assetType": "Material", "shader": "lit", "colors": {"_Color": [1, 0]}})",
                        "colors._Color"},
        BadMaterialCase{"FloatAsText",
                        R"({"assetType": "Material", "shader": "lit", "floats": {"_HoleRadius": "big"}})",
                        "floats._HoleRadius: expected a number"},
        BadMaterialCase{
            "MissingTexture",
            R"({"assetType": "Material", "shader": "lit", "textures": {"_MainTex": "textures/none.png"}})",
            "textures._MainTex"},
        BadMaterialCase{"UnknownKey", R"({"assetType": "Material", "shader": "lit", "colour": {}})",
                        "colour: unknown field"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialFileTest, RendererFieldsAreCheckedWithTheirPath) {
    Write("materials/ok.json", R"({"assetType": "Material", "shader": "lit"})");
    Write("prefabs/bad_mesh.json", R"({"components": [{"type": "MeshRenderer", "mesh": "teapot"}]})");
    // The mesh name is a valid one here, so the material reference is the only thing left to fail.
    Write(
        "prefabs/bad_material.json",
        R"({"components": [{"type": "MeshRenderer", "mesh": "cube", "materials": ["materials/none.json"]}]})");
    host::Engine engine;
    try {
        host::Resources::Instantiate(host::Resources::LoadTemplate("prefabs/bad_mesh.json"));
        FAIL() << "expected an AssetError";
    } catch (const host::AssetError& e) {
        // The path counts from the template's root, with list positions from zero: the first
        // component, then its field.
        EXPECT_THAT(e.what(), ::testing::HasSubstr("components[0].mesh: no built-in mesh named \"teapot\""));
    }
    try {
        host::Resources::Instantiate(host::Resources::LoadTemplate("prefabs/bad_material.json"));
        FAIL() << "expected an AssetError";
    } catch (const host::AssetError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("components[0].materials[0]: material"));
    }
}

}  // namespace
