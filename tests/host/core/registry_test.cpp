/*
 * Exercises the component and asset registries through their static calls: kinds are registered
 * under a name, looked up again, and the record that comes back is used to build, fill and operate
 * on real objects. The Describe functions supply the field and operation tables that the records
 * work from. Registration is not tied to an engine, so the names used here carry their own prefix
 * and stay taken once registered.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/core/engine.h"
#include "host/core/json.h"
#include "host/core/registry.h"

namespace {

struct Lamp : host::Component {
    int switched = 0;
    float watts = 0;
    void Switch() { ++switched; }
    static void Describe(host::Fields<Lamp>& f) {
        f.Add("watts", &Lamp::watts).Operation("Switch", &Lamp::Switch);
    }
};
// Has no Describe of its own, so the one it inherits from Lamp is what a lookup on this class
// finds.
struct DeskLamp : Lamp {};
struct Unregistered : host::Component {};

struct Shade : host::DataAsset {
    int opacity = 0;
    static void Describe(host::Fields<Shade>& f) { f.Add("opacity", &Shade::opacity); }
};
struct OtherShade : host::DataAsset {};

TEST(RegistryTest, ComponentKindsAreFoundByNameAndClassAndTheFirstRegistrationOfANameStays) {
    host::ComponentRegistry::Register<Lamp>("RegistryTestLamp");
    // The name is already taken by Lamp, so this call must change nothing: the record found below
    // still carries Lamp's type. DeskLamp gets its own record from the next line.
    host::ComponentRegistry::Register<DeskLamp>("RegistryTestLamp");
    host::ComponentRegistry::Register<DeskLamp>("RegistryTestDeskLamp");

    const host::ComponentType* lamp = host::ComponentRegistry::Find("RegistryTestLamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->type, std::type_index(typeid(Lamp)));
    // Both lookups give the same address, so one record serves the name and the class.
    EXPECT_EQ(host::ComponentRegistry::Find(std::type_index(typeid(Lamp))), lamp);
    EXPECT_EQ(host::ComponentRegistry::Find("RegistryTestMissing"), nullptr);

    const host::ComponentType* desk = host::ComponentRegistry::Find("RegistryTestDeskLamp");
    ASSERT_NE(desk, nullptr);
    EXPECT_TRUE(desk->IsKindOf<Lamp>());
    EXPECT_FALSE(lamp->IsKindOf<DeskLamp>());

    // The registered kind builds, reads and operates on a real component.
    host::Engine engine;
    host::GameObject& o = engine.CreateObject("O");
    // The record hands back a base reference. The casts to Lamp further down hold because this
    // record's add builds a Lamp.
    host::Component& c = lamp->add(o);
    host::LoadContext ctx("lamp.json");
    lamp->read(c, host::Json::parse(R"({"type": "RegistryTestLamp", "watts": 40})"), ctx);
    ASSERT_NE(lamp->FindOperation("Switch"), nullptr);
    lamp->FindOperation("Switch")->call(c);
    EXPECT_EQ(static_cast<Lamp&>(c).watts, 40.0f);
    EXPECT_EQ(static_cast<Lamp&>(c).switched, 1);
    EXPECT_EQ(lamp->FindOperation("Dim"), nullptr);

    EXPECT_EQ(host::ComponentRegistry::NameOf(c), "RegistryTestLamp");
    EXPECT_EQ(host::ComponentRegistry::NameOf(o.AddComponent<DeskLamp>()), "RegistryTestDeskLamp");
    // A class without a registration falls back to its typeid name instead of failing.
    EXPECT_EQ(host::ComponentRegistry::NameOf(o.AddComponent<Unregistered>()), typeid(Unregistered).name());
}

TEST(RegistryTest, AssetKindsLoadTheirFieldsAndKeepTheFirstRegistrationOfAName) {
    host::AssetRegistry::Register<Shade>("RegistryTestShade");
    host::AssetRegistry::Register<OtherShade>("RegistryTestShade");
    const host::AssetType* shade = host::AssetRegistry::Find("RegistryTestShade");
    ASSERT_NE(shade, nullptr);
    EXPECT_TRUE(shade->IsKindOf<Shade>());

    host::LoadContext ctx("shade.json");
    auto asset = shade->load(host::Json::parse(R"({"assetType": "RegistryTestShade", "opacity": 3})"), ctx);
    // The dynamic_cast check must pass first, because the static_cast after it relies on the
    // object really being a Shade.
    ASSERT_NE(dynamic_cast<Shade*>(asset.get()), nullptr);
    EXPECT_EQ(static_cast<Shade&>(*asset).opacity, 3);
}

}  // namespace
